#pragma once
// Reads the accessibility tree of the desktop as a screen reader does: through the AT-SPI bus
// (D-Bus), never through the toolkit's own API in the program, which runs in another process.

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace zephron::desktop {

// One accessible object: the bus name of the process that serves it and its path there.
struct Accessible {
    QString service;
    QDBusObjectPath path;

    friend bool operator==(const Accessible&, const Accessible&) = default;
};

// What a test looks at of an accessible object.
struct AccessibleSnapshot {
    Accessible object;
    QString name;
    QString role;  // the role's name, e.g. "push button", "list item", "label"
    std::vector<Accessible> children;
};

class AtSpiClient {
  public:
    // Connects to the accessibility bus that the session bus's launcher gives; nothing when there
    // is none.
    static std::optional<AtSpiClient> connect();
    // Ends the connections connect() made; call once no client is used any more.
    static void disconnectAll();

    // The running applications registered on the bus, each with its name.
    std::vector<AccessibleSnapshot> applications() const;
    // Waits up to `timeout` for the application named `name` to register.
    std::optional<Accessible> waitForApplication(const QString& name,
                                                 std::chrono::milliseconds timeout) const;

    AccessibleSnapshot snapshot(const Accessible& object) const;
    QString name(const Accessible& object) const;
    QString roleName(const Accessible& object) const;
    std::vector<Accessible> children(const Accessible& object) const;
    // The state numbers the object has (AT-SPI's state enumeration).
    std::vector<int> states(const Accessible& object) const;
    bool hasState(const Accessible& object, int state) const;
    // The object's place on the screen.
    QRect extents(const Accessible& object) const;
    QStringList actionNames(const Accessible& object) const;
    // Runs the action at `index` (the press of a button or row).
    bool doAction(const Accessible& object, int index) const;

    // The first object under `root`, depth first, for which `match` holds.
    std::optional<Accessible> find(
        const Accessible& root, const std::function<bool(const AccessibleSnapshot&)>& match) const;
    // The tree under `root` as indented lines of role and name, for a failure message.
    QString describe(const Accessible& root) const;
    // Polls find() until it succeeds or `timeout` has passed.
    std::optional<Accessible> waitFor(const Accessible& root,
                                      const std::function<bool(const AccessibleSnapshot&)>& match,
                                      std::chrono::milliseconds timeout) const;

    // AT-SPI's numbers of the states the tests look at.
    static constexpr int kStateSelected = 23;
    static constexpr int kStateShowing = 25;

  private:
    explicit AtSpiClient(QDBusConnection bus) : bus_(std::move(bus)) {}

    QDBusConnection bus_;
};

}  // namespace zephron::desktop
