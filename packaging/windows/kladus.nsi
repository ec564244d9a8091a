; The Windows installer: kladus.exe, its licence and read-me, a Start-menu shortcut, a desktop one
; if asked, and an uninstaller in the system's list of programs. Per user by default (no
; administrator rights), per machine on request; silent with /S, a chosen folder with /D=.
; makensis is given VERSION, EXE, ICON, LICENSE, README and OUTFILE (packaging/windows/CMakeLists.txt).
Unicode true
; A 64-bit installer for the 64-bit program: it needs no 32-bit subsystem (nor, here, a 32-bit Wine).
Target amd64-unicode
SetCompressor /SOLID lzma
; The files install with the time of their installation: stored times would be the build's, and
; the same commit would make another installer at each build.
SetDateSave off

!define PRODUCT "Kladus"
!define PUBLISHER "Kladus developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
; An earlier installation is upgraded where it is, unless /D= or the folder page names another.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
; Each choice of mode sets $INSTDIR to that mode's folder, after NSIS has taken /D= into it.
!define MULTIUSER_INSTALLMODE_FUNCTION KeepCommandLineFolder
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

Name "${PRODUCT}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}. MIT License."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\kladus.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The system's language chooses; the first is the one used where the system's is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString GameSection ${LANG_ENGLISH} "Kladus"
LangString GameSection ${LANG_RUSSIAN} "Kladus"
LangString DesktopSection ${LANG_ENGLISH} "Desktop shortcut"
LangString DesktopSection ${LANG_RUSSIAN} "Ярлык на рабочем столе"
LangString GameSectionText ${LANG_ENGLISH} "The game, its licence and read-me, and a Start-menu shortcut."
LangString GameSectionText ${LANG_RUSSIAN} "Игра, её лицензия и описание, ярлык в меню «Пуск»."
LangString DesktopSectionText ${LANG_ENGLISH} "A shortcut to the game on the desktop."
LangString DesktopSectionText ${LANG_RUSSIAN} "Ярлык игры на рабочем столе."
LangString FolderTaken ${LANG_ENGLISH} "$INSTDIR already holds a file $0 that is not Kladus's; installing there would replace it. Choose another folder."
LangString FolderTaken ${LANG_RUSSIAN} "В папке $INSTDIR уже есть файл $0, не принадлежащий Kladus; установка заменила бы его. Выберите другую папку."
LangString FolderNotTaken ${LANG_ENGLISH} "The folder after /D= was not taken: it is a full path, written /D= with a capital D, last on the command line and unquoted even with spaces, as in /D=C:\Games\Kladus."
LangString FolderNotTaken ${LANG_RUSSIAN} "Папка после /D= не принята: это полный путь, /D= пишется с заглавной D, последним в командной строке и без кавычек даже с пробелами, например /D=C:\Games\Kladus."

; The folder /D= named, or empty.
Var CommandLineFolder
; The folder of the installation this one upgrades, or empty.
Var EarlierFolder

; What the installer puts in its folder: all that the uninstaller removes from it.
!macro ForEachInstalledFile Action Folder
  !insertmacro ${Action} "${Folder}" "kladus.exe"
  !insertmacro ${Action} "${Folder}" "LICENSE.txt"
  !insertmacro ${Action} "${Folder}" "README.txt"
  !insertmacro ${Action} "${Folder}" "uninstall.exe"
!macroend
!macro DeleteInstalledFile Folder Name
  Delete "${Folder}\${Name}"
!macroend
!macro NoteFileInTheWay Folder Name
  ${If} ${FileExists} "${Folder}\${Name}"
    StrCpy $0 "${Name}"
  ${EndIf}
!macroend

Function KeepCommandLineFolder
  ${If} $CommandLineFolder != ""
    StrCpy $INSTDIR $CommandLineFolder
  ${EndIf}
FunctionEnd

; A file of the installer's names in another folder than the earlier installation's is someone
; else's: installing would replace it, uninstalling delete it. $0 is its name, or empty.
Function CheckFolder
  StrCpy $0 ""
  ReadRegStr $EarlierFolder SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $EarlierFolder != $INSTDIR
    !insertmacro ForEachInstalledFile NoteFileInTheWay "$INSTDIR"
  ${EndIf}
FunctionEnd

Function DirectoryLeave
  Call CheckFolder
  ${If} $0 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(FolderTaken)"
    Abort
  ${EndIf}
FunctionEnd

Section "$(GameSection)" SecGame
  SectionIn RO
  ; An earlier installation elsewhere moves here: one entry, one copy. Its files go first, so
  ; that the same folder under another spelling is only written again.
  ReadRegStr $EarlierFolder SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $EarlierFolder != ""
  ${AndIf} $EarlierFolder != $INSTDIR
    !insertmacro ForEachInstalledFile DeleteInstalledFile "$EarlierFolder"
    RMDir "$EarlierFolder"
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "/oname=kladus.exe" "${EXE}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\kladus.exe"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\kladus.exe$\",0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\" /$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /$MultiUser.InstallMode /S"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
  ; A desktop shortcut made before points here, where the installation may have moved.
  ${If} ${FileExists} "$DESKTOP\${PRODUCT}.lnk"
    CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\kladus.exe"
  ${EndIf}
SectionEnd

Section /o "$(DesktopSection)" SecDesktop
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\kladus.exe"
SectionEnd

; After the sections, which it names.
Function .onInit
  ; Without /D= it is empty: no InstallDir is given.
  StrCpy $CommandLineFolder $INSTDIR
  ; A /D= that NSIS did not take (quoted, lower-case, not a full path) is still in the process's
  ; command line: installing elsewhere than asked would be worse than stopping.
  System::Call "kernel32::GetCommandLine() t .r0"
  ${StrStr} $1 $0 "/D="
  ${If} $CommandLineFolder == ""
  ${AndIf} $1 != ""
    MessageBox MB_OK|MB_ICONSTOP "$(FolderNotTaken)" /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
  SetRegView 64
  !insertmacro MULTIUSER_INIT
  ; Without pages the folder is checked here; a silent install refused ends with exit code 2.
  ${If} ${Silent}
    Call CheckFolder
    ${If} $0 != ""
      MessageBox MB_OK|MB_ICONEXCLAMATION "$(FolderTaken)" /SD IDOK
      SetErrorLevel 2
      Abort
    ${EndIf}
  ${EndIf}
  ; A silent install makes a desktop shortcut only when /DesktopShortcut is given.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DesktopShortcut" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecDesktop} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecGame} "$(GameSectionText)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "$(DesktopSectionText)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; What the installer made, and nothing else: the folder goes only if nothing else is left in it.
Section "Uninstall"
  !insertmacro ForEachInstalledFile DeleteInstalledFile "$INSTDIR"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
