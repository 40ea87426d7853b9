#pragma once
// A box stand-in that owns a keystore, so records can be linked without the file backend.

#include <memory>
#include <string>

#include "box/change_notifier.h"
#include "box/keystore.h"

namespace zorv::testing {

class FakeBox : public BoxBase {
public:
    static std::shared_ptr<FakeBox> create(RunLoop& loop, std::string name = "fake") {
        auto box = std::shared_ptr<FakeBox>(new FakeBox(loop, std::move(name)));
        box->keystore = std::make_unique<Keystore>(box, box->notifier);
        return box;
    }

    const std::string& name() const override { return name_; }
    bool isOpen() const override { return true; }
    Value getValue(const Key& key) const override {
        const Frame* frame = keystore->get(key);
        return frame ? frame->value : Value();
    }
    bool containsKey(const Key& key) const override { return keystore->get(key) != nullptr; }
    Future<void> putValue(const Key& key, Value value) override {
        keystore->beginTransaction({Frame(key, std::move(value))});
        keystore->commitTransaction();
        return Future<void>::ready(loop_);
    }
    Future<void> deleteKey(const Key& key) override {
        if (keystore->beginTransaction({Frame::deletion(key)})) keystore->commitTransaction();
        return Future<void>::ready(loop_);
    }

    ChangeNotifier notifier;
    std::unique_ptr<Keystore> keystore;

private:
    FakeBox(RunLoop& loop, std::string name) : notifier(loop), loop_(loop), name_(std::move(name)) {}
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
