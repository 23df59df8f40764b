#pragma once

namespace platform {

// Qt's own words (the standard dialogs' titles, buttons and labels) in the user's language,
// from the translations that Qt ships for it. Loaded at the first call, just before a standard
// dialog opens, and only for a language other than English: the bar itself needs none.
void useQtTranslations();

} // namespace platform
