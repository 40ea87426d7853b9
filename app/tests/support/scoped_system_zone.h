#pragma once
// The machine's time zone (TZ) for the life of the object, as QTimeZone::systemTimeZone() sees it:
// Qt reads TZ each time it is asked for the system's zone.

#include <QByteArray>
#include <QtGlobal>

namespace zephron::zonetest {

class ScopedSystemZone {
  public:
    explicit ScopedSystemZone(const char* ianaId)
        : had_(qEnvironmentVariableIsSet("TZ")), before_(qgetenv("TZ")) {
        qputenv("TZ", ianaId);
    }
    ~ScopedSystemZone() {
        if (had_) {
            qputenv("TZ", before_);
        } else {
            qunsetenv("TZ");
        }
    }
    ScopedSystemZone(const ScopedSystemZone&) = delete;
    ScopedSystemZone& operator=(const ScopedSystemZone&) = delete;

  private:
    bool had_;
    QByteArray before_;
};

}  // namespace zephron::zonetest
