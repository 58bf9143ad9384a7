; The installer of the Windows program: for every user of the PC, under
; Program Files, with a Start-menu entry and an entry in the list of
; installed programs. /S installs without a question, as does /S for the
; uninstaller, so that a school can deploy it to a whole computer room.
; Deployment tools read only the exit code, so every failure ends with one
; of its own:
;   0  done
;   1  cancelled by the user
;   2  a file could not be written midway (the program was started
;      meanwhile): no entry and no shortcut are written
;   3  the program is running: nothing was changed (/CLOSE ends it first)
;   4  the folder cannot be written: nothing was installed
;   5  the uninstall could not remove every file: the entry stays
; A folder given with /D= is kept in the entry, and the next install
; without /D= goes there again.
;
; makensis -DVERSION=1.2.3 -DICON=orvane.ico -DLISTS=dir -DUNINSTALL=uninstall.exe -DSIZE_KB=n -DOUTFILE=setup.exe
; UNINSTALL is data/windows/uninstall.cpp built: the list of installed
; programs starts it, and it runs the uninstaller proper, uninstaller.exe,
; and waits for it.
; LISTS\install.nsh names each file to copy, LISTS\uninstall.nsh each file
; to remove and LISTS\folders.nsh each folder, written by scripts/windows.sh
; from the program's folder, so that the uninstaller removes exactly what
; the installer put there.
; A 64-bit installer, like the program it installs.
Target amd64-unicode
SetCompressor /SOLID lzma
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

; The name the installer, the exe's version information and the list of
; installed programs give the program (from cmake/windows.cmake); the
; Start-menu entry is the one pupils know, as on Linux.
!define NAME "@ORVANE_PRODUCT_NAME@"
!define SHORTCUT "$SMPROGRAMS\三角形の内角.lnk"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane"
!define ERROR_RUNNING 3
!define ERROR_FOLDER 4
!define ERROR_REMOVE 5

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Orvane"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" InstallLocation
RequestExecutionLevel admin
; A file that cannot be written stops the install instead of being left out.
AllowSkipFiles off
BrandingText "${NAME} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 ProductName "${NAME}"
VIAddVersionKey /LANG=1041 ProductVersion "${VERSION}"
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

; Ends with ERROR_RUNNING unless orvane.exe in $INSTDIR is free: Windows
; does not let a running program's file be opened for writing. With /CLOSE
; on the command line every running orvane.exe is ended first; asked
; interactively, the user may close it and try again.
!macro STOP_IF_RUNNING un
Function ${un}StopIfRunning
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/CLOSE" $R1
  ${IfNot} ${Errors}
    nsExec::Exec '"$SYSDIR\taskkill.exe" /F /IM orvane.exe'
    Pop $R1
  ${EndIf}
  ; A program ended takes a moment to let go of its file.
  StrCpy $R2 0
  ${DoWhile} ${FileExists} "$INSTDIR\orvane.exe"
    ClearErrors
    FileOpen $R1 "$INSTDIR\orvane.exe" a
    ${IfNot} ${Errors}
      FileClose $R1
      ${Break}
    ${EndIf}
    IntOp $R2 $R2 + 1
    ${If} $R2 < 20
      Sleep 250
      ${Continue}
    ${EndIf}
    StrCpy $R2 0
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${NAME} が実行中です。終了してから「再試行」を押してください。" /SD IDCANCEL IDRETRY retry
    SetErrorLevel ${ERROR_RUNNING}
    Quit
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro STOP_IF_RUNNING ""
!insertmacro STOP_IF_RUNNING "un."

; Ends with ERROR_FOLDER unless a file can be made in $INSTDIR, and, in a
; silent install, unless $INSTDIR is the folder /D= asked for: a folder
; that cannot be one (a file in its path, a drive that is not there) NSIS
; replaces with the default without a word.
Function StopIfFolderCannotBeWritten
  StrCpy $R3 $INSTDIR
  ${If} ${Silent}
    System::Call "kernel32::GetCommandLineW() t .R0"
    ClearErrors
    ${GetOptions} $R0 "/D=" $R4
    ${IfNot} ${Errors}
      ${Do}
        StrCpy $R1 $R4 "" -1
        ${If} $R1 != "\"
          ${Break}
        ${EndIf}
        StrCpy $R4 $R4 -1
      ${Loop}
      StrCpy $R3 $R4
    ${EndIf}
  ${EndIf}
  ; A test of the error flag clears it: each step says its own result.
  ${If} $R3 == $INSTDIR
    ClearErrors
    CreateDirectory "$INSTDIR"
    ${IfNot} ${Errors}
      FileOpen $R1 "$INSTDIR\~orvane-setup.tmp" w
      ${IfNot} ${Errors}
        FileClose $R1
        Delete "$INSTDIR\~orvane-setup.tmp"
        Return
      ${EndIf}
    ${EndIf}
  ${EndIf}
  MessageBox MB_OK|MB_ICONSTOP "このフォルダーにはインストールできません:$\r$\n$R3" /SD IDOK
  SetErrorLevel ${ERROR_FOLDER}
  Quit
FunctionEnd

Section
  SetShellVarContext all
  Call StopIfFolderCannotBeWritten
  Call StopIfRunning
  !include "${LISTS}\install.nsh"
  SetOutPath "$INSTDIR"
  File "/oname=uninstall.exe" "${UNINSTALL}"
  WriteUninstaller "$INSTDIR\uninstaller.exe"
  ; The shortcut starts the program in its own folder.
  CreateShortcut "${SHORTCUT}" "$INSTDIR\orvane.exe" "" "$INSTDIR\orvane.exe" 0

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

; Removes uninstall.exe, the uninstaller and the folder. Started by
; uninstall.exe, the uninstaller runs in place and cannot remove its own
; file while it runs: uninstall.exe removes it, itself and the folder once it
; has ended. Started by itself, it hands its work to a copy of itself in
; the temporary folder, which removes them here.
Function un.RemoveUninstaller
  Delete "$INSTDIR\uninstall.exe"
  Delete "$INSTDIR\uninstaller.exe"
  RMDir "$INSTDIR"
FunctionEnd

Section Uninstall
  SetShellVarContext all
  Call un.StopIfRunning
  ClearErrors
  !include "${LISTS}\uninstall.nsh"
  ${If} ${Errors}
    SetErrorLevel ${ERROR_REMOVE}
    Abort "${NAME} のファイルを削除できませんでした。"
  ${EndIf}
  !include "${LISTS}\folders.nsh"
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Call un.RemoveUninstaller
SectionEnd
