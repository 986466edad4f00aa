// The window tests share one QApplication on Qt's offscreen platform.
#include "Translate.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // As the program: the windows' own texts in Chinese.
    tessarin::UseTextLanguage(tessarin::TextLanguage::Chinese);
    // CTest sets the platform; this keeps a hand run and test discovery off
    // any display too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
