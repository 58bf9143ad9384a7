; The installer of the Windows program: for every user of the PC, under
; Program Files, with a Start-menu entry and an entry in the list of
; installed programs. /S installs without a question, as does /S for the
; uninstaller, so that a school can deploy it to a whole computer room.
;
; makensis -DVERSION=1.2.3 -DICON=orvane.ico -DLISTS=dir -DSIZE_KB=n -DOUTFILE=setup.exe
; LISTS\install.nsh and LISTS\uninstall.nsh, written by scripts/windows.sh
; from the program's folder, name each file to copy and to remove, so that
; the uninstaller removes exactly what the installer put there.
; A 64-bit installer, like the program it installs.
Target amd64-unicode
SetCompressor /SOLID lzma
!include MUI2.nsh

!define NAME "三角形の内角"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Orvane"
RequestExecutionLevel admin
BrandingText "Orvane ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 ProductName "${NAME}"
VIAddVersionKey /LANG=1041 CompanyName "Tellimo"
VIAddVersionKey /LANG=1041 LegalCopyright "Tellimo"
VIAddVersionKey /LANG=1041 FileDescription "${NAME} ${VERSION} のインストーラー"
VIAddVersionKey /LANG=1041 FileVersion "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

Section
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !include "${LISTS}\install.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\orvane.exe" "" "$INSTDIR\orvane.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayName "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" Publisher "Tellimo"
  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\orvane.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" EstimatedSize ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoRepair 1
SectionEnd

Section Uninstall
  SetShellVarContext all
  Delete "$SMPROGRAMS\${NAME}.lnk"
  !include "${LISTS}\uninstall.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
