#include "FontPreload.h"

#include <QFontDatabase>
#include <QStringList>

#if defined(KLADUS_FONTCONFIG)
#include <fontconfig/fontconfig.h>

namespace {

bool HasCacheDirs(FcConfig* Config) {
    FcStrList* dirs = FcConfigGetCacheDirs(Config);
    const bool any = dirs && FcStrListNext(dirs);
    if (dirs) FcStrListDone(dirs);
    return any;
}

// What FcInit builds, less one pass: FcInit also parses every configuration file shipped
// disabled, only so that listing tools can name them, and that is a third of its time. Where
// the system's configuration is missing or names no cache, FcInit's own fallbacks are used.
void ReadConfiguration() {
    FcConfig* config = FcConfigCreate();
    const bool current = config && FcConfigParseAndLoad(config, nullptr, FcTrue) &&
                         HasCacheDirs(config) && FcConfigBuildFonts(config) &&
                         FcConfigSetCurrent(config);
    if (config) FcConfigDestroy(config); // the current configuration holds its own reference
    if (!current) FcInit();
}

} // namespace
#endif

TFontPreload::TFontPreload() {
#if defined(KLADUS_FONTCONFIG)
    Configuration = std::async(std::launch::async, ReadConfiguration);
#endif
}

std::future<void> TFontPreload::ReadDatabase() {
    // Qt must find this configuration current, not build its own beside it.
    if (Configuration.valid()) Configuration.wait();
    return std::async(std::launch::async, [] { QFontDatabase::families(); });
}
