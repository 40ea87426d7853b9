/*
 * Walks the accessibility tree of another process over D-Bus, where each object is a service and
 * path pair and each look is a blocking round trip. connect() comes first: it finds the
 * accessibility bus, and the client it returns holds the connection the queries go through.
 * snapshot() combines the single queries, find() and describe() walk the tree on snapshots, and
 * the two waiting methods repeat such looks until a deadline. Nothing is cached, so two looks at
 * the same object can differ.
 */
#include "at_spi_client.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>

// Has to stand outside the namespaces, because the macro specialises a Qt template in the global
// one.
Q_DECLARE_METATYPE(zephron::desktop::Accessible)

namespace zephron::desktop {

// Written as a D-Bus structure of a string and an object path. The reading operator below must
// take the fields in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const Accessible& object) {
    argument.beginStructure();
    argument << object.service << object.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Accessible& object) {
    argument.beginStructure();
    argument >> object.service >> object.path;
    argument.endStructure();
    return argument;
}

namespace {

const QString kConnectionName = QStringLiteral("atspi");
constexpr auto kAccessibleInterface = "org.a11y.atspi.Accessible";
constexpr auto kRegistry = "org.a11y.atspi.Registry";
constexpr auto kRootPath = "/org/a11y/atspi/accessible/root";
constexpr auto kPollInterval = std::chrono::milliseconds(50);

// Blocks until the reply or the bus timeout. A failure throws nothing: it comes back as an error
// message, which callers tell from a reply by its type.
QDBusMessage call(const QDBusConnection& bus, const Accessible& object, const char* interface,
                  const char* method, const QVariantList& arguments = {}) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(object.service, object.path.path(),
                                       QString::fromLatin1(interface), QString::fromLatin1(method));
    message.setArguments(arguments);
    return bus.call(message);
}

// Between two looks at another process: this one's events run, without spinning.
void pause() {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents,
                                    static_cast<int>(kPollInterval.count()));
}

}  // namespace

// Two steps, as accessibility has a bus of its own: the session bus is asked only for that bus's
// address, which is then connected to.
std::optional<AtSpiClient> AtSpiClient::connect() {
    qDBusRegisterMetaType<Accessible>();
    qDBusRegisterMetaType<QList<Accessible>>();
    const QDBusReply<QString> address =
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (!address.isValid()) return std::nullopt;
    QDBusConnection bus = QDBusConnection::connectToBus(address.value(), kConnectionName);
    if (!bus.isConnected()) return std::nullopt;
    return AtSpiClient(bus);
}

// One call is enough for all clients, since connect() files its connection under this single name.
void AtSpiClient::disconnectAll() { QDBusConnection::disconnectFromBus(kConnectionName); }

// The registry's root object has the registered applications as its children, so the ordinary tree
// query lists them.
std::vector<AccessibleSnapshot> AtSpiClient::applications() const {
    std::vector<AccessibleSnapshot> found;
    const Accessible root{QString::fromLatin1(kRegistry), QDBusObjectPath(kRootPath)};
    for (const Accessible& application : children(root)) found.push_back(snapshot(application));
    return found;
}

// The name must match exactly. The deadline is checked after a look, so even a timeout of zero
// looks once.
std::optional<Accessible> AtSpiClient::waitForApplication(const QString& name,
                                                          std::chrono::milliseconds timeout) const {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        for (const AccessibleSnapshot& application : applications()) {
            if (application.name == name) return application.object;
        }
        if (waited.elapsed() > timeout.count()) return std::nullopt;
        pause();
    }
}

// Three separate calls, so the object may change between them; the parts are not one atomic state.
AccessibleSnapshot AtSpiClient::snapshot(const Accessible& object) const {
    return {object, name(object), roleName(object), children(object)};
}

QString AtSpiClient::name(const Accessible& object) const {
    const QDBusMessage reply =
        call(bus_, object, "org.freedesktop.DBus.Properties", "Get",
             {QString::fromLatin1(kAccessibleInterface), QStringLiteral("Name")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    // Properties.Get wraps the value in a D-Bus variant, which has to be unwrapped before the
    // string can be read.
    return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toString();
}

QString AtSpiClient::roleName(const Accessible& object) const {
    const QDBusMessage reply = call(bus_, object, kAccessibleInterface, "GetRoleName");
    return reply.arguments().isEmpty() ? QString() : reply.arguments().first().toString();
}

// A failed call gives an empty list, so a tree walk treats an object that has gone as a leaf.
std::vector<Accessible> AtSpiClient::children(const Accessible& object) const {
    const QDBusMessage reply = call(bus_, object, kAccessibleInterface, "GetChildren");
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    QList<Accessible> list;
    // Qt hands over an array of structures undecoded; streaming it runs the operator above for
    // each element.
    reply.arguments().first().value<QDBusArgument>() >> list;
    return {list.begin(), list.end()};
}

// The states come as a bit set in 32-bit words, lowest first. Bit 25 of word 0 is state 25, and
// bit 3 of word 1 is 1 * 32 + 3 = 35.
std::vector<int> AtSpiClient::states(const Accessible& object) const {
    const QDBusMessage reply = call(bus_, object, kAccessibleInterface, "GetState");
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    QList<uint> words;
    reply.arguments().first().value<QDBusArgument>() >> words;
    std::vector<int> set;
    for (int word = 0; word < words.size(); ++word) {
        for (int bit = 0; bit < 32; ++bit) {
            if (words[word] & (1u << bit)) set.push_back(word * 32 + bit);
        }
    }
    return set;
}

bool AtSpiClient::hasState(const Accessible& object, int state) const {
    const std::vector<int> set = states(object);
    return std::find(set.begin(), set.end(), state) != set.end();
}

QRect AtSpiClient::extents(const Accessible& object) const {
    // Coordinates on the screen (0), not in the window.
    const QDBusMessage reply =
        call(bus_, object, "org.a11y.atspi.Component", "GetExtents", {QVariant::fromValue(0u)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    const QDBusArgument box = reply.arguments().first().value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    return {x, y, width, height};
}

// A name's position in the result is the index doAction() takes.
QStringList AtSpiClient::actionNames(const Accessible& object) const {
    const QDBusMessage reply = call(bus_, object, "org.a11y.atspi.Action", "GetActions");
    QStringList names;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return names;
    const QDBusArgument actions = reply.arguments().first().value<QDBusArgument>();
    actions.beginArray();
    while (!actions.atEnd()) {
        QString name, description, keyBinding;
        actions.beginStructure();
        // All three strings are read though only the name is kept, because the fields can only be
        // read in sequence.
        actions >> name >> description >> keyBinding;
        actions.endStructure();
        names << name;
    }
    actions.endArray();
    return names;
}

// True only when the call succeeded and the object itself answered true.
bool AtSpiClient::doAction(const Accessible& object, int index) const {
    const QDBusMessage reply =
        call(bus_, object, "org.a11y.atspi.Action", "DoAction", {QVariant::fromValue(index)});
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toBool();
}

// Tests `root` itself first, then its descendants, stopping at the first match.
std::optional<Accessible> AtSpiClient::find(
    const Accessible& root, const std::function<bool(const AccessibleSnapshot&)>& match) const {
    std::vector<Accessible> pending{root};
    while (!pending.empty()) {
        const Accessible next = pending.back();
        pending.pop_back();
        const AccessibleSnapshot seen = snapshot(next);
        if (match(seen)) return next;
        // Pushed in reverse so that the first child is popped first. With children A and B, B goes
        // in before A, and all under A is seen before B.
        pending.insert(pending.end(), seen.children.rbegin(), seen.children.rend());
    }
    return std::nullopt;
}

// The same walk as find(), with each object's depth kept beside it for the indent: depth 2 gives
// four spaces.
QString AtSpiClient::describe(const Accessible& root) const {
    QString text;
    std::vector<std::pair<Accessible, int>> pending{{root, 0}};
    while (!pending.empty()) {
        const auto [next, depth] = pending.back();
        pending.pop_back();
        const AccessibleSnapshot seen = snapshot(next);
        text += QString(depth * 2, QLatin1Char(' ')) + seen.role + QStringLiteral(" \"") +
                seen.name + QStringLiteral("\"\n");
        for (auto child = seen.children.rbegin(); child != seen.children.rend(); ++child) {
            pending.emplace_back(*child, depth + 1);
        }
    }
    return text;
}

// Each round walks afresh from `root`, so objects added since the last one are found. The deadline
// is checked only between walks, so a slow walk can overrun it.
std::optional<Accessible> AtSpiClient::waitFor(
    const Accessible& root, const std::function<bool(const AccessibleSnapshot&)>& match,
    std::chrono::milliseconds timeout) const {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (auto found = find(root, match)) return found;
        if (waited.elapsed() > timeout.count()) return std::nullopt;
        pause();
    }
}

}  // namespace zephron::desktop
