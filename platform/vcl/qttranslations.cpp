/*
 * Installs Qt's own translation for the system's language, at most once in a run of the program. A
 * failed load is not tried again.
 */
#include "platform/vcl/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

namespace {

bool speaksEnglish(const QLocale& locale)
{
    // Only the most preferred language counts, so "en-GB" before "de-DE" is English. An empty list
    // counts as English too.
    const QStringList languages = locale.uiLanguages();
    if (languages.isEmpty())
        return true;
    const QString& first = languages.constFirst();
    return first == QLatin1String("C") || first.startsWith(QLatin1String("en"));
}

} // namespace

void useQtTranslations()
{
    static bool tried = false;
    // A call made before the application object exists does not use up the one attempt.
    if (tried || !QCoreApplication::instance())
        return;
    tried = true;
    const QLocale locale = QLocale::system();
    if (speaksEnglish(locale))
        return;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator; // no translation for this language: Qt's words stay English
    }
}

} // namespace platform
