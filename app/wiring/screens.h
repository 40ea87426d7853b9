#pragma once
// Which screen follows which: the one place that knows every screen and dialog, and hands each
// screen the routes to the screens it leads to. Every return to a screen builds it anew.
//
// Home: the dial → menu; "Go to manage space" → manage space; a tag row or a notification
// entry → the tag editor over the page (its own buttons bring a new home page after a row).
// Menu: "Workspace" → home; "Manage Space" → manage space; "Change Username" opens its dialog.
// Manage space: back → home; tags → the tag editor, quotes → the quote editor, over the screen;
// the backups icon → the Backups dialog, whose restore builds manage space anew.

#include <memory>

namespace zephron {

class HomePage;
class ManageSpacce;
class MenuScreen;

// Each needs the boxes "tags" and "quotes" open.
std::unique_ptr<HomePage> homePage();
std::unique_ptr<MenuScreen> menuScreen();
std::unique_ptr<ManageSpacce> manageSpaceScreen();

}  // namespace zephron
