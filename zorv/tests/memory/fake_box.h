/*
 * Implements the box interface on top of an in-memory Keystore. Writes become batches of frames
 * that are begun and, if that changed anything, committed within the same call, so the futures
 * returned are already settled. Reads go straight to the keystore.
 */
#pragma once
// A box stand-in that owns a keystore, so records can be linked without the file backend.

#include <memory>
#include <string>

#include "box/change_notifier.h"
#include "box/keystore.h"

namespace zorv::testing {

class FakeBox : public BoxBase {
  public:
    // Works in two steps because the keystore needs a shared_ptr to the box, which does not exist
    // until the constructor has finished. Until the second step keystore is null.
    static std::shared_ptr<FakeBox> create(RunLoop& loop, std::string name = "fake") {
        auto box = std::shared_ptr<FakeBox>(new FakeBox(loop, std::move(name)));
        box->keystore = std::make_unique<Keystore>(box, box->notifier);
        return box;
    }

    const std::string& name() const override { return name_; }
    bool isOpen() const override { return true; }
    bool lazy() const override { return false; }
    std::size_t length() const override { return keystore->length(); }
    // An absent key reads as a default Value; use containsKey to tell it from a stored one.
    Value getValue(const Key& key) const override {
        const Frame* frame = keystore->get(key);
        return frame ? frame->value : Value();
    }
    Value getValueAt(std::size_t index) const override { return keystore->getAt(index).value; }
    bool containsKey(const Key& key) const override { return keystore->get(key) != nullptr; }
    Future<void> putValue(const Key& key, Value value) override {
        return putAllValues({{key, std::move(value)}});
    }
    Future<void> putAllValues(std::vector<std::pair<Key, Value>> entries) override {
        std::vector<Frame> frames;
        for (auto& [key, value] : entries) frames.emplace_back(key, std::move(value));
        // A false result means no batch was opened, for example for an empty list. Committing
        // anyway would act on some older open batch.
        if (keystore->beginTransaction(std::move(frames))) keystore->commitTransaction();
        return Future<void>::ready(loop_);
    }
    Future<std::int64_t> addValue(Value value) override {
        const std::int64_t key = keystore->autoIncrement();
        putValue(key, std::move(value));
        return Future<std::int64_t>::ready(loop_, key);
    }
    Future<void> deleteKey(const Key& key) override { return deleteAll({key}); }
    Future<void> deleteAll(std::vector<Key> keys) override {
        std::vector<Frame> frames;
        for (auto& key : keys) frames.push_back(Frame::deletion(key));
        if (keystore->beginTransaction(std::move(frames))) keystore->commitTransaction();
        return Future<void>::ready(loop_);
    }
    EventStream<BoxEvent> watch() const override { return keystore->watch(); }
    Future<void> compact() override { return Future<void>::ready(loop_); }
    Future<void> close() override { return Future<void>::ready(loop_); }

    // Members are destroyed in reverse order, so the keystore built with this notifier goes first.
    ChangeNotifier notifier;
    std::unique_ptr<Keystore> keystore;

  private:
    // notifier is initialised before loop_, so it has to take the parameter, not the member.
    FakeBox(RunLoop& loop, std::string name)
        : notifier(loop), loop_(loop), name_(std::move(name)) {}
    // Borrowed, so the loop has to outlive the box.
    RunLoop& loop_;
    std::string name_;
};

// A record with one field, enough to observe linking.
class Note : public ZorvObject {
  public:
    explicit Note(std::string text) : text(std::move(text)) {}
    std::string text;
};

}  // namespace zorv::testing
