#pragma once

// Identifiers shared by the resource script and the windows that load from it.
#define IDI_KLADUS 1
#define IDB_SETUP_GLYPHS 101
#define IDB_CLOSE_GLYPH 102

#define IDC_SETUPBTN 100

#define IDD_SETUPFORM 200
#define IDC_BITBTN1 201
#define IDC_RADIOGROUP1 202
#define IDC_RADIOGROUP1_ITEM0 203
#define IDC_RADIOGROUP1_ITEM1 204
#define IDC_RADIOGROUP1_ITEM2 205
#define IDC_STATICTEXT1 206
