#pragma once

#include <QTranslator>

namespace tessarin {

// What the window program sets up once its QApplication exists, for as long
// as this object lives: the program's names, Qt's own texts in Simplified
// Chinese, no settings, and the user's locale for the engine.
class ProgramSetup {
public:
    ProgramSetup();
    ~ProgramSetup() = default;
    ProgramSetup(const ProgramSetup &) = delete;
    ProgramSetup &operator=(const ProgramSetup &) = delete;

private:
    QTranslator m_qtTexts;
};

} // namespace tessarin
