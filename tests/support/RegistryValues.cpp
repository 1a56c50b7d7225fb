/*
 * Stores and reads 32-bit values under the current user's settings key through modUtility; regLong
 * starts from 0.
 */
#include "support/RegistryValues.h"

#include "settings/modUtility.h"

void putRegLong(const QString &name, qint32 value)
{
    modUtility::SaveRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, name, value);
}

qint32 regLong(const QString &name)
{
    qint32 v = 0;
    modUtility::GetRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, name, v);
    return v;
}
