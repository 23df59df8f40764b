#pragma once

#include <QString>

namespace platform {

// The current user's settings store, standing in for the registry key
// HKEY_CURRENT_USER\Software\<organisation>\<application>.
class UserRegistry {
public:
    UserRegistry(QString organisation, QString application);

    // Creates the key (on Linux the settings file and its folder) when it is missing.
    // Failing to create it goes unnoticed: reads then find nothing.
    void openKey() const;

    // A missing value reads as the empty string; a value that is not a single string
    // throws ERegistryException "Invalid data type for '<name>'".
    QString readString(const QString& valueName) const;

    // The file (or registry path) that holds the key.
    QString location() const;

private:
    QString m_organisation;
    QString m_application;
};

} // namespace platform
