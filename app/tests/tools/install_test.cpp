// `cmake --install` into a prefix of the test's own: every file a desktop needs is there, in the
// place the desktop looks for it, and the desktop's own validators accept the entry and the
// metadata. Starting the installed program from its launcher is the desktop tests' part.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace zephron {
namespace {

// Installs the finished build once into a temporary prefix and lets the tests inspect the
// resulting tree. One helper runs a program to its end and returns its exit code and output; it
// serves the install itself, the installed program and the validators. The prefix and the
// install's result are static, so the tests share one tree, and the per-test set-up stops a test
// at once when the install failed. No test relies on another having run.
struct Ran {
    int status = -1;
    QString output;
};

Ran run(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Error messages join the output, so a failed assertion can print why the program failed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // There is no time limit here. A program that does not start or that crashes yields the
    // default result, whose status of -1 cannot pass a check for 0.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

class Install : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        prefix_ = new QTemporaryDir;
        installed_ = run(QStringLiteral(ZEPHRON_CMAKE_COMMAND),
                         {"--install", ZEPHRON_BUILD_DIR, "--prefix", prefix_->path()});
    }
    static void TearDownTestSuite() { delete prefix_; }

    void SetUp() override { ASSERT_EQ(installed_.status, 0) << installed_.output.toStdString(); }

    static QString file(const QString& relative) {
        return QDir(prefix_->path()).filePath(relative);
    }

    // Held by pointer so that the folder is removed when the suite ends, not at program exit.
    static inline QTemporaryDir* prefix_ = nullptr;
    static inline Ran installed_;
};

TEST_F(Install, PutsTheProgramsTheLicenceAndTheDesktopFilesInPlace) {
    for (const char* program : {"bin/zephron", "bin/zephron-data"}) {
        SCOPED_TRACE(program);
        EXPECT_TRUE(QFileInfo(file(program)).isExecutable());
    }
    EXPECT_TRUE(QFileInfo(file("share/doc/zephron/fonts/OFL.txt")).size() > 0);
    const Ran version = run(file("bin/zephron"), {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "zephron " ZEPHRON_VERSION "\n");

    QSettings entry(file("share/applications/org.zephron.Zephron.desktop"), QSettings::IniFormat);
    entry.beginGroup("Desktop Entry");
    EXPECT_EQ(entry.value("Exec").toString(), "zephron --user-data");
    EXPECT_EQ(entry.value("Icon").toString(), "org.zephron.Zephron");
    EXPECT_TRUE(QFileInfo(file("share/metainfo/org.zephron.Zephron.metainfo.xml")).size() > 0);
}

TEST_F(Install, TheIconIsTheDialAtEverySize) {
    for (const int size : {16, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const QImage icon(file(
            QStringLiteral("share/icons/hicolor/%1x%1/apps/org.zephron.Zephron.png").arg(size)));
        // A missing or unreadable file gives a null image of size 0x0, which stops the test here
        // before any pixel is read.
        ASSERT_EQ(icon.size(), QSize(size, size));
        // Round on transparency, green in the middle of its face.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        const QRgb middle = icon.pixel(size / 2, size / 2);
        EXPECT_EQ(qAlpha(middle), 255);
        // Green must be more than double each other channel: with red at 60, 120 fails and 121
        // passes.
        EXPECT_GT(qGreen(middle), 2 * qRed(middle));
        EXPECT_GT(qGreen(middle), 2 * qBlue(middle));
    }
}

TEST_F(Install, TheDesktopsValidatorsAcceptTheEntryAndTheMetadata) {
    struct Validator {
        const char* program;
        QStringList arguments;
    };
    for (const Validator& validator :
         {Validator{"desktop-file-validate",
                    {file("share/applications/org.zephron.Zephron.desktop")}},
          Validator{
              "appstreamcli",
              {"validate", "--no-net", file("share/metainfo/org.zephron.Zephron.metainfo.xml")}}}) {
        SCOPED_TRACE(validator.program);
        const QString path = QStandardPaths::findExecutable(validator.program);
        // A missing validator fails the test instead of skipping it.
        ASSERT_FALSE(path.isEmpty()) << "not installed: scripts/setup installs it";
        const Ran checked = run(path, validator.arguments);
        EXPECT_EQ(checked.status, 0) << checked.output.toStdString();
    }
}

}  // namespace
}  // namespace zephron
