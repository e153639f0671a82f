#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

// Environment variables set or removed for the life of the object; each gets back the value it
// had (or its absence) when the object ends.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }
    void Set(const char* name, const QString& value) {
        keep(name);
        qputenv(name, value.toLocal8Bit());
    }
    void Unset(const char* name) {
        keep(name);
        qunsetenv(name);
    }

private:
    void keep(const char* name) {
        if (saved_.count(name) == 0)
            saved_[name] = qEnvironmentVariableIsSet(name)
                               ? std::optional<QByteArray>(qgetenv(name))
                               : std::nullopt;
    }
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};
