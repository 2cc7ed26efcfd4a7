/* The VLC module fc14: a demuxer that maps VLC's calls onto libfc14 and nothing more. Open takes a
 * stream that begins with the module's magic, reads it whole and opens it (a refused module gets
 * the loader's one line in VLC's messages and, in its windows, an error dialog); Demux renders the
 * next piece as one block of raw 16-bit PCM; Control answers the length (one pass of the song),
 * time, position and the module's facts (as the description), and seeks through the library. The
 * options fc14-loop (play on past the end of the pass), fc14-interpolation and fc14-stereo are the
 * library's. VLC calls all of these on its input thread, one at a time. */
#include <stdlib.h>
#include <string.h>

#include <vlc_common.h>
#include <vlc_demux.h>
#include <vlc_dialog.h>
#include <vlc_meta.h>
#include <vlc_plugin.h>

#include <fc14/fc14.h>

#include "plugins/module_facts.h"

/* VLC's headers leave the marking of translatable texts to the module; these have no catalogue. */
#ifndef N_
#define N_(text) (text)
#endif

/* Blocks of four ticks, 80 ms. */
#define FC14_BLOCK_FRAMES (4 * FC14_TICK_FRAMES)

static int Open(vlc_object_t*);
static void Close(vlc_object_t*);

static const char* const interpolation_values[] = {"exact", "linear", "smooth"};
static const char* const interpolation_texts[] = {N_("Exact (bit for bit)"), N_("Linear"),
                                                 N_("Smooth (band-limited)")};

vlc_module_begin()
  set_shortname("FC14")
  set_description(N_("FC14 tracker module demuxer"))
  set_category(CAT_INPUT)
  set_subcategory(SUBCAT_INPUT_DEMUX)
  set_capability("demux", 160)
  set_callbacks(Open, Close)
  add_shortcut("fc14")
  add_bool("fc14-loop", false, N_("Play without end"),
           N_("Play the song on past the end of its pass, as it wraps to its first sequence "
              "entry, rather than stop there."),
           false)
  add_string("fc14-interpolation", "exact", N_("Interpolation"),
             N_("How the voices' samples are read: exact is the intro's own sound, linear and "
                "smooth are softer."),
             false)
    change_string_list(interpolation_values, interpolation_texts)
  add_integer_with_range("fc14-stereo", 100, 0, 100, N_("Stereo separation"),
                         N_("Percent of the hard left/right split kept: 100 leaves it, 0 is "
                            "mono."),
                         false)
vlc_module_end()

struct demux_sys_t {
  fc14_module* module;
  es_out_id_t* es;
  uint64_t pass_frames; /* one pass of the song */
  uint64_t end_frame;   /* the output ends here; UINT64_MAX without end */
};

static uint64_t current_frame(const demux_sys_t* sys) {
  fc14_status status;
  if (fc14_get_status(sys->module, &status) != FC14_OK) return 0;
  return status.frames;
}

static mtime_t frames_to_time(uint64_t frames) {
  return (mtime_t)(frames * CLOCK_FREQ / FC14_SAMPLE_RATE);
}

/* The whole stream, at most FC14_MAX_MODULE_BYTES + 1 bytes (one more than the library takes, so
 * that it refuses a larger stream as too large). NULL when no memory is left. */
static uint8_t* read_whole(stream_t* stream, size_t* size) {
  const size_t limit = (size_t)FC14_MAX_MODULE_BYTES + 1;
  uint64_t known = 0;
  size_t capacity = 65536, used = 0;
  if (vlc_stream_GetSize(stream, &known) == VLC_SUCCESS && known > 0)
    capacity = known < limit ? (size_t)known + 1 : limit;  /* + 1: the end is seen at once */
  uint8_t* data = malloc(capacity);
  while (data != NULL) {
    if (used == capacity) {
      if (capacity == limit) break;
      const size_t next = capacity < limit / 2 ? 2 * capacity : limit;
      uint8_t* grown = realloc(data, next);
      if (grown == NULL) {
        free(data);
        return NULL;
      }
      data = grown;
      capacity = next;
    }
    const ssize_t got = vlc_stream_Read(stream, data + used, capacity - used);
    if (got <= 0) break;
    used += (size_t)got;
  }
  *size = used;
  return data;
}

static fc14_interpolation chosen_interpolation(demux_t* demux) {
  char* name = var_InheritString(demux, "fc14-interpolation");
  fc14_interpolation chosen = FC14_INTERPOLATION_EXACT;
  if (name != NULL && strcmp(name, "linear") == 0) chosen = FC14_INTERPOLATION_LINEAR;
  if (name != NULL && strcmp(name, "smooth") == 0) chosen = FC14_INTERPOLATION_SMOOTH;
  free(name);
  return chosen;
}

static int Demux(demux_t* demux) {
  demux_sys_t* sys = demux->p_sys;
  const uint64_t at = current_frame(sys);
  if (at >= sys->end_frame) return VLC_DEMUXER_EOF;
  const size_t frames = (size_t)__MIN(sys->end_frame - at, (uint64_t)FC14_BLOCK_FRAMES);
  block_t* block = block_Alloc(frames * FC14_FRAME_BYTES);
  if (block == NULL) return VLC_DEMUXER_EGENERIC;
  if (fc14_render(sys->module, block->p_buffer, frames) != FC14_OK) {
    block_Release(block);
    return VLC_DEMUXER_EGENERIC;
  }
  block->i_nb_samples = (unsigned)frames;
  block->i_pts = block->i_dts = VLC_TS_0 + frames_to_time(at);
  block->i_length = frames_to_time(at + frames) - frames_to_time(at);
  es_out_SetPCR(demux->out, block->i_pts);
  es_out_Send(demux->out, sys->es, block);
  return VLC_DEMUXER_SUCCESS;
}

/* Places the song at `frame` (at most the end of the output and the library's farthest seek). */
static int seek_to(demux_sys_t* sys, uint64_t frame) {
  frame = __MIN(__MIN(frame, sys->end_frame), FC14_MAX_SEEK_FRAMES);
  return fc14_seek(sys->module, frame) == FC14_OK ? VLC_SUCCESS : VLC_EGENERIC;
}

static int Control(demux_t* demux, int query, va_list args) {
  demux_sys_t* sys = demux->p_sys;
  switch (query) {
    case DEMUX_CAN_SEEK:
    case DEMUX_CAN_PAUSE:
    case DEMUX_CAN_CONTROL_PACE:
      *va_arg(args, bool*) = true;
      return VLC_SUCCESS;
    case DEMUX_SET_PAUSE_STATE:
      return VLC_SUCCESS;
    case DEMUX_GET_PTS_DELAY:
      *va_arg(args, int64_t*) = INT64_C(1000) * var_InheritInteger(demux, "file-caching");
      return VLC_SUCCESS;
    case DEMUX_GET_META: {
      vlc_meta_t* meta = va_arg(args, vlc_meta_t*);
      fc14_info info;
      char facts[256];
      if (fc14_get_info(sys->module, &info) != FC14_OK) return VLC_EGENERIC;
      fc14_facts_line(&info, facts, sizeof facts);
      vlc_meta_SetDescription(meta, facts);
      return VLC_SUCCESS;
    }
    case DEMUX_GET_LENGTH:
      *va_arg(args, int64_t*) = frames_to_time(sys->pass_frames);
      return VLC_SUCCESS;
    case DEMUX_GET_TIME:
      *va_arg(args, int64_t*) = frames_to_time(current_frame(sys));
      return VLC_SUCCESS;
    case DEMUX_GET_POSITION: {
      double* position = va_arg(args, double*);
      const uint64_t at = current_frame(sys);
      *position = sys->pass_frames == 0 || at >= sys->pass_frames
                      ? 1.0
                      : (double)at / (double)sys->pass_frames;
      return VLC_SUCCESS;
    }
    case DEMUX_SET_TIME: {
      const int64_t time = va_arg(args, int64_t);
      if (time < 0) return seek_to(sys, 0);
      const uint64_t us = (uint64_t)time;
      return seek_to(sys, us / CLOCK_FREQ * FC14_SAMPLE_RATE +
                              us % CLOCK_FREQ * FC14_SAMPLE_RATE / CLOCK_FREQ);
    }
    case DEMUX_SET_POSITION: {
      const double position = va_arg(args, double);
      if (!(position > 0)) return seek_to(sys, 0);
      if (position >= 1) return seek_to(sys, sys->pass_frames);
      return seek_to(sys, (uint64_t)(position * (double)sys->pass_frames));
    }
    default:
      return VLC_EGENERIC;
  }
}

static int Open(vlc_object_t* object) {
  demux_t* demux = (demux_t*)object;
  const uint8_t* peek;
  if (vlc_stream_Peek(demux->s, &peek, 4) < 4 || memcmp(peek, "FC14", 4) != 0)
    return VLC_EGENERIC;

  /* A stream whose size is known to be larger than any module is refused before it is read. */
  uint64_t known = 0;
  fc14_module* module = NULL;
  fc14_result result = FC14_ERROR_TOO_LARGE;
  if (vlc_stream_GetSize(demux->s, &known) != VLC_SUCCESS || known <= FC14_MAX_MODULE_BYTES) {
    size_t size = 0;
    uint8_t* data = read_whole(demux->s, &size);
    if (data == NULL) return VLC_ENOMEM;
    result = fc14_open_memory(data, size, &module);
    free(data);
  }
  if (result != FC14_OK) {
    msg_Err(demux, "cannot play this FC14 module: %s", fc14_error_text(result));
    if (!demux->b_preparsing)
      vlc_dialog_display_error(demux, N_("Cannot play this FC14 module"), "%s: %s",
                               demux->psz_file != NULL ? demux->psz_file : demux->psz_location,
                               fc14_error_text(result));
    return VLC_EGENERIC;
  }

  /* Every interpolation plays at 44,100 Hz; VLC converts to what its output takes. */
  fc14_set_output(module, FC14_SAMPLE_RATE, chosen_interpolation(demux));
  const int64_t stereo = var_InheritInteger(demux, "fc14-stereo");
  if (stereo < 0 || stereo > 100 || fc14_set_stereo(module, (int)stereo) != FC14_OK)
    msg_Warn(demux, "fc14-stereo %" PRId64 " is not 0 to 100: the full split is kept", stereo);
  uint64_t ticks = 0;
  fc14_length_ticks(module, 1, &ticks);

  demux_sys_t* sys = malloc(sizeof(*sys));
  if (sys == NULL) {
    fc14_close(module);
    return VLC_ENOMEM;
  }
  sys->module = module;
  sys->pass_frames = ticks * FC14_TICK_FRAMES;
  sys->end_frame = var_InheritBool(demux, "fc14-loop") ? UINT64_MAX : sys->pass_frames;

  es_format_t format;
  es_format_Init(&format, AUDIO_ES, VLC_CODEC_S16L);
  format.audio.i_rate = FC14_SAMPLE_RATE;
  format.audio.i_channels = FC14_CHANNELS;
  format.audio.i_physical_channels = AOUT_CHANS_STEREO;
  format.audio.i_bitspersample = 16;
  format.audio.i_blockalign = FC14_FRAME_BYTES;
  format.audio.i_frame_length = 1;
  format.audio.i_bytes_per_frame = FC14_FRAME_BYTES;
  format.i_bitrate = FC14_SAMPLE_RATE * FC14_FRAME_BYTES * 8;
  sys->es = es_out_Add(demux->out, &format);
  if (sys->es == NULL) {
    fc14_close(module);
    free(sys);
    return VLC_EGENERIC;
  }

  demux->p_sys = sys;
  demux->pf_demux = Demux;
  demux->pf_control = Control;
  return VLC_SUCCESS;
}

static void Close(vlc_object_t* object) {
  demux_t* demux = (demux_t*)object;
  fc14_close(demux->p_sys->module);
  free(demux->p_sys);
}
