#include <QApplication>
#include <QWidget>
#include <memory>

#include "shell/my_app.h"
#include "text_styles.h"
#include "zephron_assets.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    initZephronAssets();
    zephron::loadFonts();

    zephron::MyApp root(std::make_unique<QWidget>());
    root.present();
    return application.exec();
}
