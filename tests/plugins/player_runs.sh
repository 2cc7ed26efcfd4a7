# Runs the players as the checks need them, each writing what it plays to a WAV file; sourced by
# the checks of the build tree's plugins and by the installed packages' check.
#
# vlc_to_wav OUT [OPTION...] MODULE: cvlc plays MODULE through its file audio output into OUT,
#   with its messages in OUT.log. VLC refuses to run as root, so as root it runs as nobody, who
#   must be able to read MODULE and write OUT's folder. VLC_PLUGIN_PATH, when set, is passed on.
# audacious_setup DIR [PLUGIN]: a private Audacious configuration in DIR whose output is the
#   file-writer, writing 16-bit WAV files named after the songs into DIR/out. With PLUGIN, Audacious
#   runs from a copy of itself in DIR/prefix that loads Audacious's own plugins and PLUGIN (an
#   Audacious finds its plugins beside its program), so a plugin not installed can be played.
# audacious_play DIR [ARG...]: `audacious --headless --quit-after-play ARG...` in that setup, with
#   its messages in DIR/audacious.log, on a D-Bus session of its own (so that it never hands its
#   files to an Audacious already running on the desktop).
# pcm OUT WAV: the samples of a 44-byte-header WAV file (what fcplay and both players write).

pcm() { tail -c +45 "$2" >"$1"; }

vlc_to_wav() {
  local out=$1
  shift
  local as=()
  [ "$(id -u)" -ne 0 ] || as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  # A hung player fails the check; nothing is tried again.
  timeout -k 5 120 "${as[@]}" env HOME="$(dirname "$out")" ${VLC_PLUGIN_PATH:+VLC_PLUGIN_PATH="$VLC_PLUGIN_PATH"} \
    ${LD_LIBRARY_PATH:+LD_LIBRARY_PATH="$LD_LIBRARY_PATH"} \
    cvlc --intf dummy --no-dbus --aout afile --audiofile-file "$out" --audiofile-wav \
      --play-and-exit "$@" vlc://quit >"$out.log" 2>&1
}

audacious_setup() {
  local dir=$1 plugin=${2:-} program=audacious
  local system_plugins
  system_plugins=$(pkg-config --variable=plugin_dir audacious)
  mkdir -p "$dir/config/audacious" "$dir/out"
  if [ -n "$plugin" ]; then
    # The copy finds its plugins where the system's are, relative to its own prefix.
    local prefix=$dir/prefix
    local relative=${system_plugins#"$(pkg-config --variable=prefix audacious)"/}
    mkdir -p "$prefix/bin" "$prefix/share"
    cp "$(command -v audacious)" "$prefix/bin/"
    ln -s "$(pkg-config --variable=data_dir audacious)" "$prefix/share/audacious"
    local kind
    for kind in "$system_plugins"/*/; do
      mkdir -p "$prefix/$relative/$(basename "$kind")"
      ln -s "$kind"* "$prefix/$relative/$(basename "$kind")/"
    done
    cp "$plugin" "$prefix/$relative/Input/"
    program=$prefix/bin/audacious
  fi
  echo "$program" >"$dir/program"
  cat >"$dir/config/audacious/config" <<EOF
[audacious]
output_bit_depth=16
resume_playback_on_startup=FALSE

[filewriter]
file_path=file://$dir/out
fileext=0
filenamefromtags=FALSE
save_original=FALSE
use_suffix=FALSE
prependnumber=FALSE
EOF
  # The first start writes the plugin registry; its output plugin is then made the file-writer.
  audacious_play "$dir" || return 1
  local registry=$dir/config/audacious/plugin-registry
  awk '/^output / { output = $2 }
       /^enabled / && output != "" { $0 = "enabled " (output ~ /\/filewriter\.so$/ ? 1 : 0); output = "" }
       { print }' "$registry" >"$registry.new" && mv "$registry.new" "$registry"
}

audacious_play() {
  local dir=$1
  shift
  timeout -k 5 120 env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$dir/config" \
    XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache" \
    dbus-run-session -- "$(cat "$dir/program")" --headless --quit-after-play "$@" \
    >"$dir/audacious.log" 2>&1
}
