// A tag whose stored task list holds something that is not a task, as another writer could leave
// it: the program still starts and lists its tags.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "binary/binary_writer_impl.h"
#include "binary/frame.h"
#include "features/boxes/record_adapters.h"
#include "features/home/ui/home.h"
#include "features/home/ui/tag_list.h"
#include "features/home/ui/tags_panel.h"
#include "features/tags/data/models/task_model_g.h"
#include "store_fixture.h"
#include "wiring/my_app.h"

namespace zephron {
namespace {

// Stands for a tag written by something else than this program.
class StrayTag final : public zorv::ZorvObject {};

// Writes a StrayTag in the tag record's layout, its task list holding a text before a task.
class StrayTagAdapter final : public zorv::TypeAdapter<StrayTag> {
  public:
    int typeId() const override { return kTagModelTypeId; }
    std::shared_ptr<StrayTag> read(zorv::BinaryReader&) override { return nullptr; }
    void write(zorv::BinaryWriter& writer, const StrayTag&) override {
        writer.writeByte(6);
        writer.writeByte(0);
        writer.write(
            zorv::ValueList{zorv::Value("not a task"), zorv::Value(storetest::makeTask("none"))});
        for (const auto& [index, text] : {std::pair{1, "assets/rath_glow.png"},
                                          {2, "assets/rath_border.png"},
                                          {3, "2024-05-01 09:00:00.000"},
                                          {4, "Errands"}}) {
            writer.writeByte(index);
            writer.write(zorv::Value(text));
        }
        writer.writeByte(5);
        writer.write(zorv::Value(std::int64_t{1}));
    }
};

QByteArray strayTagFrame() {
    zorv::TypeRegistryImpl registry;
    registry.registerAdapter<StrayTag>(std::make_shared<StrayTagAdapter>());
    registry.registerAdapter<TaskModel>(std::make_shared<TaskModelAdapter>(kTaskModelTypeId));
    zorv::BinaryWriterImpl writer(registry);
    writer.writeFrame(zorv::Frame(zorv::Key(0), zorv::Value(std::make_shared<StrayTag>())));
    const auto bytes = writer.toBytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

TEST(StrayTaskElement, TheProgramStartsAndShowsItsTags) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        QFile tags(QDir(folder.path()).filePath("tags.zorv"));
        ASSERT_TRUE(tags.open(QIODevice::WriteOnly));
        tags.write(strayTagFrame());
    }
    std::vector<QString> shown;
    StartupHooks hooks;
    hooks.windowBuilt = [&shown](MyApp& window) {
        QObject::connect(
            &window, &MyApp::firstFrameShown, &window,
            [&window, &shown] {
                auto* home = qobject_cast<HomePage*>(window.navigator().currentScreen());
                const TagList* list = home->tagsPanel()->list();
                for (int row = 0; row < list->rowCount(); ++row) {
                    shown.push_back(list->look(row).name);
                }
                window.close();
            },
            Qt::QueuedConnection);
    };
    // Should the start fail, its message is answered, so that the test fails instead of waiting.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->done(QMessageBox::Close);
        }
    });
    answer.start(10);
    EXPECT_EQ(runZephron(storetest::testExecutor(), folder.path(), hooks), 0);
    answer.stop();
    EXPECT_EQ(shown, std::vector<QString>{"Errands"});
    const auto tag = Boxes::getTags().get(0);
    ASSERT_TRUE(tag);
    ASSERT_EQ(tag->tasks.size(), 1u);
    EXPECT_EQ(tag->tasks[0]->deadline, "none");
    storetest::closeAllBoxes();
}

}  // namespace
}  // namespace zephron
