#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
  # lld links the library with the functions a run starts with side by side (CMakeLists.txt).
  lld
  libsqlite3-dev sqlite3 unixodbc unixodbc-dev libsqliteodbc nlohmann-json3-dev
  # Client photos are read and written as JPEG files.
  libjpeg62-turbo-dev
  # The client XML import.
  libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # time: the benchmark of a whole moltra call reads its peak memory through /usr/bin/time.
  time
  # The desktop display: Qt 6 Widgets; libqt6gui6 ships the offscreen platform the desktop tests
  # run on, qt6-qpa-plugins the X11 and Wayland ones, a font so that windows show their texts, and
  # the Spanish texts of Qt's own dialogs.
  qt6-base-dev libqt6gui6 qt6-qpa-plugins fonts-dejavu-core qt6-translations-l10n
  # Firebird: the client library to build on, the server and isql-fb for the tests' own server.
  firebird-dev libfbclient2 firebird3.0-server firebird3.0-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
