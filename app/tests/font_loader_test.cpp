#include "shell/font_loader.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

namespace zephron {
namespace {

TEST(FontLoader, RegistersTheBundledFacesOnceTheApplicationIsReady) {
    FontLoader fonts;
    fonts.applicationReady();
    fonts.waitUntilLoaded();
    for (const char* family : {"Krona One", "Amiko", "Amiko SemiBold"}) {
        EXPECT_TRUE(QFontDatabase::hasFamily(QString::fromLatin1(family))) << family;
    }
}

TEST(FontLoader, EndsWithoutAnApplicationThatNeverCame) {
    // Would hang in the destructor, or register with no application, if the loader waited on.
    FontLoader fonts;
}

}  // namespace
}  // namespace zephron
