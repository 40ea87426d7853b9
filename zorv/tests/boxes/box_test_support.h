#pragma once
// A store in a fresh temporary directory, owned by a run loop the test pumps, with a small record
// type and helpers to wait, read files and capture console lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "binary/frame_helper.h"
#include "platform/file.h"
#include "zorv/console.h"
#include "zorv/unreadable_value.h"
#include "zorv/zorv.h"
#include "zorv/zorv_error.h"

namespace zorv::testing {

// A record with one text field.
class Note : public ZorvObject {
  public:
    explicit Note(std::string text) : text(std::move(text)) {}
    std::string text;
};

class NoteAdapter final : public TypeAdapter<Note> {
  public:
    int typeId() const override { return 1; }
    std::shared_ptr<Note> read(BinaryReader& reader) override {
        return std::make_shared<Note>(reader.readString());
    }
    void write(BinaryWriter& writer, const Note& note) override { writer.writeString(note.text); }
};

// Another record type, for type checks.
class Tag : public Note {
  public:
    using Note::Note;
};

class TagAdapter final : public TypeAdapter<Tag> {
  public:
    int typeId() const override { return 2; }
    std::shared_ptr<Tag> read(BinaryReader& reader) override {
        return std::make_shared<Tag>(reader.readString());
    }
    void write(BinaryWriter& writer, const Tag& tag) override { writer.writeString(tag.text); }
};

inline std::filesystem::path freshTempDir() {
    static std::atomic<int> counter{0};
    std::random_device random;
    auto dir = std::filesystem::temp_directory_path() /
               ("zorv-boxes-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
}

// Collects console lines while alive.
class ConsoleCapture {
  public:
    ConsoleCapture() {
        previous_ = setConsoleSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~ConsoleCapture() { setConsoleSink(previous_); }
    std::vector<std::string> lines;

  private:
    ConsoleSink previous_;
};

class StoreTest : public ::testing::Test {
  protected:
    StoreTest() : dir(freshTempDir()) { start(); }
    ~StoreTest() override {
        platform::setFileFaultForTesting({});
        zorv.reset();
        loop.runUntilIdle();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // A new store over the same directory, as after a restart of the program.
    void restart() {
        if (zorv) {
            zorv->waitForPendingWrites();
            loop.runUntilIdle();
        }
        zorv.reset();
        loop.runUntilIdle();
        start();
    }

    template <class T>
    decltype(auto) wait(const Future<T>& future) {
        return waitFor(loop, future);
    }
    template <class E = Value>
    Box<E> open(const std::string& name) {
        return wait(zorv->openBox<E>(name));
    }

    std::filesystem::path file(const std::string& name) const { return dir / name; }
    std::uintmax_t fileSize(const std::string& name) const {
        return std::filesystem::file_size(file(name));
    }
    // The names of the files in the directory as they are spelt there (a lookup by name would
    // ignore case on Windows).
    std::vector<std::string> fileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            names.push_back(platform::utf8Text(entry.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The number of valid frames in a box file.
    std::size_t frameCount(const std::string& name) const {
        const auto bytes = platform::readWholeFile(file(name));
        std::size_t count = 0;
        FrameHelper::replay(bytes, *zorv, [&count](Frame&&) { ++count; });
        return count;
    }

    RunLoop loop;
    std::filesystem::path dir;
    std::unique_ptr<ZorvImpl> zorv;

  private:
    void start() {
        zorv = std::make_unique<ZorvImpl>();
        zorv->init(dir, loop);
        zorv->registerAdapter<Note>(std::make_shared<NoteAdapter>());
        zorv->registerAdapter<Tag>(std::make_shared<TagAdapter>());
    }
};

// Runs `call` and returns the ZorvError message it threw (fails the test when none).
template <class F>
std::string zorvErrorOf(F&& call) {
    try {
        call();
    } catch (const ZorvError& error) {
        return error.message();
    }
    ADD_FAILURE() << "no ZorvError";
    return {};
}

}  // namespace zorv::testing
