/*
 * Asks for pictures with and without prefetching and expects the same result either way, kept
 * after the first decoding.
 */
#include "uikit/asset_pictures.h"

#include <gtest/gtest.h>

#include <QImageReader>

namespace zephron {
namespace {

TEST(AssetPictures, APrefetchedPictureIsTheOneDecodedOnDemandAndIsKeptOnce) {
    const PictureRequest watch{"assets/watch_side_view.png", {180, 60}, PictureFit::ScaleDown, 1};
    // The same file with another size, fit and pixel ratio is a request of its own.
    const PictureRequest watchLarger{
        "assets/watch_side_view.png", {90, 30}, PictureFit::Contain, 2};
    prefetchAssetPictures({watch, watchLarger});
    prefetchAssetPictures({watch});  // already on its way: nothing more
    const QImage& prefetched = assetPicture(watch);
    ASSERT_FALSE(prefetched.isNull());
    EXPECT_EQ(prefetched.size(), QSize(180, 60));
    // Comparing addresses, not pixels, shows that the same stored image is returned.
    EXPECT_EQ(&assetPicture(watch), &prefetched) << "kept, not decoded again";

    const QImage& sharp = assetPicture(watchLarger);
    EXPECT_EQ(sharp.size(), QSize(180, 60)) << "90 × 30 at two pixels per logical pixel";
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);

    // What the pool decoded is what decoding on the spot gives.
    const PictureRequest onTheSpot{"assets/watch_side_view.png", {180, 61}, PictureFit::Contain, 1};
    // A height of 61 makes this a new request that was not prefetched; scaling both to one size
    // makes them comparable.
    EXPECT_EQ(assetPicture(onTheSpot).scaled(180, 60), prefetched.scaled(180, 60));
}

TEST(AssetPictures, AMissingPictureIsNullWhetherPrefetchedOrNot) {
    const PictureRequest missing{"assets/no_such_picture.png", {10, 10}, PictureFit::Contain, 1};
    prefetchAssetPictures({missing});
    // A failed decoding gives a null image on both paths.
    EXPECT_TRUE(assetPicture(missing).isNull());
    EXPECT_TRUE(assetPicture({"assets/nor_this.png", {10, 10}, PictureFit::Contain, 1}).isNull());
}

}  // namespace
}  // namespace zephron
