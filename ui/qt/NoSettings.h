#pragma once

namespace tessarin {

// Keeps Qt from reading or writing user settings for the rest of the run.
// Qt's file dialog restores its history, last folder and layout from the
// user's "QtProject" settings when it is built and saves them when it is
// destroyed; the tool keeps nothing from one start to the next. Safe to call
// more than once; QSettings objects that already exist keep their files.
void KeepNoSettings();

} // namespace tessarin
