#include "FontPreload.h"

#include <QFontDatabase>
#include <QStringList>

#if defined(KLADUS_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

TFontPreload::TFontPreload() {
#if defined(KLADUS_FONTCONFIG)
    Configuration = std::async(std::launch::async, [] { FcInit(); });
#endif
}

std::future<void> TFontPreload::ReadDatabase() {
    return std::async(std::launch::async, [this] {
        if (Configuration.valid()) Configuration.wait();
        QFontDatabase::families();
    });
}
