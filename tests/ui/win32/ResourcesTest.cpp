/*
 * Reads the icon, version and manifest resources out of the running test executable and checks
 * what they hold. ResourceBytes copies a resource whole into a string, which the tests then index
 * or search as raw bytes; a resource that is not found gives an empty string. The manifest test
 * also asks the running thread for its DPI awareness, so it covers the effect as well as the text.
 */
#include "Resources.h"
#include "WindowTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A resource of the program as bytes.
std::string ResourceBytes(LPCWSTR Name, LPCWSTR Type) {
    HRSRC found = FindResourceW(nullptr, Name, Type);
    if (!found) return {};
    const auto* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    // The size is passed along because resource data holds zero bytes, at which a string made from
    // the pointer alone would end.
    return {data, SizeofResource(nullptr, found)};
}

TEST(Resources, IconHasAPictureForEachSizeDrawn) {
    const std::string group = ResourceBytes(MAKEINTRESOURCEW(IDI_KLADUS), RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6u);
    // An icon group: a 6-byte header, then 14 bytes an image, the first its width.
    const int count = static_cast<unsigned char>(group[4]);
    std::vector<int> sizes;
    // For four images the widths are read at offsets 6, 20, 34 and 48.
    for (int i = 0; i < count; ++i) sizes.push_back(static_cast<unsigned char>(group[6 + 14 * i]));
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48}));
    for (int size : sizes) {
        auto* icon = static_cast<HICON>(LoadImageW(
            GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_KLADUS), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info{};
        GetIconInfo(icon, &info);
        BITMAP picture{};
        GetObjectW(info.hbmColor, sizeof picture, &picture);
        EXPECT_EQ(picture.bmWidth, size);
        // GetIconInfo hands out copies of both bitmaps, which DestroyIcon does not free.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST(Resources, VersionInformationNamesTheProduct) {
    const std::string version = ResourceBytes(MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
    ASSERT_FALSE(version.empty());
    // Its strings are UTF-16: the words are looked for as such.
    auto holds = [&](const std::wstring& Text) {
        // Six letters are looked for as 12 bytes, without the terminating zero.
        return version.find(std::string(reinterpret_cast<const char*>(Text.c_str()),
                                        Text.size() * sizeof(wchar_t))) != std::string::npos;
    };
    for (const wchar_t* text : {L"ProductName", L"Kladus", L"FileVersion", L"1.0.0",
                                L"FileDescription", L"LegalCopyright", L"MIT License"})
        EXPECT_TRUE(holds(text)) << std::wstring(text).size() << " characters not found";
}

TEST(Resources, ManifestDeclaresPerMonitorAwareness) {
    const std::string manifest = ResourceBytes(CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    EXPECT_EQ(manifest.find('@'), std::string::npos) << "a placeholder left in: " << manifest;
    EXPECT_NE(manifest.find("<dpiAwareness"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(manifest.find("true/pm"), std::string::npos);
    // This value is the same for both per-monitor versions; only the text search above tells V2
    // apart.
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
              DPI_AWARENESS_PER_MONITOR_AWARE);
}

} // namespace
