/*
 * Builds each screen together with lambdas that make whatever it leads to. The three factories
 * refer to one another in a circle, which ends because a route builds its screen only when it is
 * called, not when it is stored. Routes to editors and dialogs return nothing and take the calling
 * widget as context.
 */
#include "wiring/screens.h"

#include "features/home/ui/home.h"
#include "features/managespace/ui/managespace.h"
#include "features/menu/ui/menu.h"
#include "features/quotes/ui/add_quote.h"
#include "features/tags/ui/tags.h"
#include "wiring/restore.h"

namespace zephron {

std::unique_ptr<HomePage> homePage() {
    return std::make_unique<HomePage>(HomeRoutes{
        .menu = [] { return menuScreen(); },
        .manageSpace = [] { return manageSpaceScreen(); },
        .editTag =
            [](QWidget* context, std::shared_ptr<TagModel> tag, ScreenFactory refreshPage) {
                addTag(context, std::move(tag), std::move(refreshPage));
            },
        .showTask =
            [](QWidget* context, std::shared_ptr<TagModel> tag, std::string taskUid,
               ScreenFactory refreshPage) {
                // The same editor as for editTag, with the task's uid added after the page
                // factory.
                addTag(context, std::move(tag), std::move(refreshPage), taskUid);
            },
    });
}

std::unique_ptr<MenuScreen> menuScreen() {
    return std::make_unique<MenuScreen>(MenuRoutes{
        .workspace = [] { return homePage(); },
        .manageSpace = [] { return manageSpaceScreen(); },
    });
}

std::unique_ptr<ManageSpacce> manageSpaceScreen() {
    // From here the tag editor is opened without a page factory, unlike from the home page.
    return std::make_unique<ManageSpacce>(ManageSpaceRoutes{
        .home = [] { return homePage(); },
        .editTag = [](QWidget* context,
                      std::shared_ptr<TagModel> tag) { addTag(context, std::move(tag)); },
        .editQuote =
            [](QWidget* context, std::shared_ptr<QuotesModel> quote) {
                addQuote(context, std::move(quote));
            },
        .backups = [](QWidget* context) { showBackups(context); },
    });
}

}  // namespace zephron
