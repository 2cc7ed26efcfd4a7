/* libfc14: plays FC14 tracker modules.
 *
 * A module is four voices of period-driven sound mixed to 44,100 Hz signed 16-bit stereo, exactly
 * as the intro plays its music: the same loader with its checks, the same replayer and the same
 * mixer, with no sound device underneath. A handle holds one module and its place in the song;
 * rendering it yields the song tick by tick (one tick per 20 ms, 882 frames) for as long as
 * asked, since a song has no end: it wraps from its last sequence entry back to the first.
 * fc14_length_ticks says how long one pass (or several) lasts. For listening, fc14_set_output
 * chooses another way to read the channels (linear or band-limited interpolation) and any rate
 * from 22,050 to 192,000 Hz; the exact sound at 44,100 Hz stays the default.
 *
 * Units. A frame is one stereo sample: two signed 16-bit little-endian values, left then right,
 * 4 bytes (FC14_FRAME_BYTES). A tick is 20 ms of sound: 882 frames (FC14_TICK_FRAMES) at
 * 44,100 Hz. At another rate r, tick k begins at frame floor(k x r / 50), so the first t ticks
 * take floor(t x r / 50) frames (960 a tick at 48,000 Hz).
 *
 * Threads. There is no global state: any number of handles may be open at once, and different
 * handles may be used on different threads at the same time. One handle is used by one thread
 * at a time (the caller serialises its calls). No call blocks, starts a thread or keeps a file
 * open; fc14_render allocates nothing.
 *
 * Errors. Every call that can fail returns an fc14_result: FC14_OK (0) or a reason, which
 * fc14_error_text turns into one line. A null or out-of-range argument gives
 * FC14_ERROR_ARGUMENT and changes nothing. No C++ exception leaves the library.
 *
 * Example: one pass of a song as raw PCM on standard output.
 *
 *     fc14_module* song = NULL;
 *     fc14_result e = fc14_open_file("song.fc14", &song);
 *     if (e != FC14_OK) { fprintf(stderr, "song.fc14: %s\n", fc14_error_text(e)); return 1; }
 *     uint64_t ticks = 0;
 *     fc14_length_ticks(song, 1, &ticks);
 *     int16_t pcm[2 * FC14_TICK_FRAMES];
 *     for (uint64_t t = 0; t < ticks; ++t) {
 *       fc14_render(song, pcm, FC14_TICK_FRAMES);
 *       fwrite(pcm, FC14_FRAME_BYTES, FC14_TICK_FRAMES, stdout);
 *     }
 *     fc14_close(song);
 *
 * Build with `pkg-config --cflags --libs fc14`.
 */
#ifndef FC14_FC14_H
#define FC14_FC14_H

#include <stddef.h>
#include <stdint.h>

#if defined(FC14_BUILDING) && defined(__GNUC__)
#define FC14_API __attribute__((visibility("default")))
#else
#define FC14_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define FC14_SAMPLE_RATE 44100 /* frames per second: the exact rate, and a new handle's */
#define FC14_CHANNELS 2        /* left, right */
#define FC14_FRAME_BYTES 4     /* one frame: two signed 16-bit little-endian values */
#define FC14_TICK_FRAMES 882   /* frames per tick (20 ms) at 44,100 Hz */
#define FC14_TICKS_PER_SECOND 50
#define FC14_SAMPLES 10        /* sample slots of a module */
#define FC14_WAVEFORMS 80      /* waveform slots of a module */
#define FC14_VOICES 4
#define FC14_MAX_PASSES 1000   /* the most passes fc14_length_ticks measures at once */
#define FC14_MIN_RATE 22050    /* frames per second that linear and smooth output ranges over */
#define FC14_MAX_RATE 192000
/* The farthest fc14_seek goes: 2^32 frames, 27 hours at 44,100 Hz. */
#define FC14_MAX_SEEK_FRAMES 4294967296ull
/* The most frames one fc14_render gives: 2^32 - 1 (16 GiB of sound). */
#define FC14_MAX_RENDER_FRAMES 4294967295u
/* Frames of each voice's own sound kept while scopes are on (see fc14_set_scopes): 0.67 s at
 * 192,000 Hz, 2.9 s at 44,100 Hz. */
#define FC14_SCOPE_FRAMES 129024u
/* The largest module image either open takes: 64 MiB, far more than any module holds. Callers that
 * gather a module from a stream can stop reading past it. */
#define FC14_MAX_MODULE_BYTES 67108864u

typedef enum fc14_result {
  FC14_OK = 0,
  FC14_ERROR_ARGUMENT = 1,     /* a null pointer or a value out of range */
  FC14_ERROR_NO_MEMORY = 2,    /* no memory for the handle or the module */
  FC14_ERROR_INTERNAL = 3,     /* an unexpected failure inside the library */
  /* fc14_open_file: the file itself. For CANNOT_OPEN and CANNOT_READ, errno holds the system's
   * reason on return (0 when it gave none). */
  FC14_ERROR_CANNOT_OPEN = 10,
  FC14_ERROR_IS_DIRECTORY = 11,
  FC14_ERROR_CANNOT_READ = 12,
  FC14_ERROR_TOO_LARGE = 13,   /* both opens: over FC14_MAX_MODULE_BYTES, far more than any module */
  FC14_ERROR_EMPTY = 14,
  FC14_ERROR_NOT_A_FILE = 15,  /* a pipe, a device or a socket: only regular files are read */
  /* Both opens: the checked load refused the module. Each names the header field at fault. */
  FC14_ERROR_NOT_FC14 = 20,            /* shorter than 4 bytes or not beginning with "FC14" */
  FC14_ERROR_HEADER_TRUNCATED = 21,    /* shorter than the 180-byte header */
  FC14_ERROR_NO_SEQUENCES = 22,        /* no sequence entry */
  FC14_ERROR_TOO_MANY_SEQUENCES = 23,  /* more than 256 sequence entries */
  FC14_ERROR_SEQUENCES_OUTSIDE = 24,   /* the entries run past the end of the module */
  FC14_ERROR_PATTERNS_OUTSIDE = 25,
  FC14_ERROR_FREQ_SEQS_OUTSIDE = 26,
  FC14_ERROR_VOL_SEQS_OUTSIDE = 27,
  FC14_ERROR_SAMPLE_DATA_TOO_BIG = 28, /* more than 81,920 bytes of sample data */
  FC14_ERROR_SAMPLE_DATA_OUTSIDE = 29
} fc14_result;

/* How fc14_render reads each channel's samples (see fc14_set_output). */
typedef enum fc14_interpolation {
  FC14_INTERPOLATION_EXACT = 0,  /* the intro's own mixer, bit for bit; 44,100 Hz only */
  FC14_INTERPOLATION_LINEAR = 1, /* straight lines between a channel's samples */
  FC14_INTERPOLATION_SMOOTH = 2  /* band-limited (a windowed sinc): high notes fold no images
                                    back into the audible band */
} fc14_interpolation;

/* An open module and its place in the song. */
typedef struct fc14_module fc14_module;

/* One sample or waveform slot of a loaded module. */
typedef struct fc14_slot {
  uint32_t offset;              /* first byte in the module's sample data */
  uint16_t length_words;        /* length in 16-bit words */
  uint16_t repeat_start_bytes;  /* start of the repeat part, from the slot's first byte */
  uint16_t repeat_length_words; /* 1 or less: no repeat */
} fc14_slot;

/* The facts of a module: what `fcplay --info` shows. */
typedef struct fc14_info {
  uint64_t size_bytes;           /* the module image as opened */
  uint32_t sequence_entries;     /* 1 to 256 */
  uint32_t patterns;             /* each count is the module's, taken modulo 256 */
  uint32_t volume_sequences;
  uint32_t frequency_sequences;
  uint32_t sample_data_bytes;    /* samples and waveforms together */
  uint32_t speed;                /* ticks per row at the song's start */
  uint64_t song_ticks;           /* one pass from entry 0 */
  int32_t song_wraps;            /* 1; 0 only if the length search hit its bound first */
  fc14_slot samples[FC14_SAMPLES];
  fc14_slot waveforms[FC14_WAVEFORMS]; /* 0 to 128 words each; empty ones have length 0 */
} fc14_info;

/* Where the song is: the state after the last tick rendered. */
typedef struct fc14_status {
  uint32_t entry;             /* sequence entry playing, from 0 */
  uint32_t row;               /* voice 0's row in its pattern, 0 to 31 */
  uint32_t speed;             /* ticks per row */
  uint8_t levels[FC14_VOICES]; /* each voice's channel volume (0 to 63) while it sounds, else 0 */
  uint64_t frames;            /* frames rendered since the song (re)started */
} fc14_status;

/* One row of a pattern as the song plays it (what a tracker shows in a row). */
typedef struct fc14_row {
  uint8_t note;        /* 1 to 127: a note starts, as written (before the entry's note transpose,
                          see fc14_pattern); 0: no note */
  uint8_t instrument;  /* with a note: its instrument (volume sequence), as written */
  uint8_t portamento;  /* 0 none, 1 starts (at speed porta_value), 2 stops */
  uint8_t porta_value;
  uint8_t played;      /* 0 from the row where the pattern ends early on: not played */
} fc14_row;

/* What one voice plays at one sequence entry: its pattern, the entry's transposes for the voice
 * and the pattern's 32 rows. */
typedef struct fc14_pattern {
  uint32_t pattern;         /* number in the module's pattern table */
  int32_t note_transpose;   /* semitones added to each note */
  int32_t sound_transpose;  /* added to each instrument number */
  fc14_row rows[32];
} fc14_pattern;

/* The library's version, "MAJOR.MINOR.PATCH" (as `pkg-config --modversion fc14` says of the
 * installed header). Never null; a static string. */
FC14_API const char* fc14_version(void);

/* One line (no line end) saying what `result` means, e.g. "seq_length: no sequence entry".
 * Never null; a static string. Any value is accepted: one that is no fc14_result gives
 * "unknown result". */
FC14_API const char* fc14_error_text(fc14_result result);

/* Opens a module from `size` bytes at `data`. Everything needed is copied: `data` may be freed
 * as soon as the call returns. On success *module is a new handle, placed at the song's first
 * tick (entry 0); on failure *module is NULL and the result says why. Over
 * FC14_MAX_MODULE_BYTES gives FC14_ERROR_TOO_LARGE without reading a byte. */
FC14_API fc14_result fc14_open_memory(const void* data, size_t size, fc14_module** module);

/* The same from a file read whole (one read; closed before the call returns). Only a regular file
 * is read: a named pipe, a device or a socket is refused (FC14_ERROR_NOT_A_FILE) without waiting
 * for it, and a file over FC14_MAX_MODULE_BYTES before anything is allocated. */
FC14_API fc14_result fc14_open_file(const char* path, fc14_module** module);

/* Releases a handle. NULL is ignored. */
FC14_API void fc14_close(fc14_module* module);

/* Renders the next `frames` frames into `pcm` (frames x 4 bytes, see Units). The first frame after
 * opening, fc14_set_output, fc14_start_at or fc14_seek to 0 is the song's first tick: there is no
 * lead-in. (The
 * intro and fcplay start live playback with 400 ms of silence, 17,640 frames of zeros; a caller
 * who wants the same writes them itself.) Any split of a render into calls gives the same bytes.
 * More than FC14_MAX_RENDER_FRAMES frames in one call is FC14_ERROR_ARGUMENT, before anything is
 * written. */
FC14_API fc14_result fc14_render(fc14_module* module, void* pcm, size_t frames);

/* Narrows the hard left/right split of what fc14_render gives from now on, as `fcplay --stereo`:
 * each side becomes (side x (100 + percent) + other side x (100 - percent)) / 200, truncated.
 * 100 (the default) leaves the mixer's output untouched, 0 is mono. 0 to 100. */
FC14_API fc14_result fc14_set_stereo(fc14_module* module, int percent);

/* Chooses what fc14_render gives: `rate` frames per second and how the channels are read. The
 * exact interpolation plays at 44,100 Hz (FC14_SAMPLE_RATE) only, and a new handle starts with it;
 * linear and smooth play at any rate from FC14_MIN_RATE to FC14_MAX_RATE (with the same voices,
 * loops, volumes and pans). The song still ticks 50 times per second of sound (see Units). Puts
 * the song back at its start (the entry of the last fc14_start_at, frame 0), since frames then
 * count at the new rate; the stereo narrowing is kept. Any other rate or interpolation is
 * FC14_ERROR_ARGUMENT and changes nothing. */
FC14_API fc14_result fc14_set_output(fc14_module* module, uint32_t rate,
                                     fc14_interpolation interpolation);

/* Restarts the song so that its first tick is a row step landing on sequence entry `entry`
 * (below info.sequence_entries), at the speed the song has there when played from the start, as
 * `fcplay --from`. Entry 0 is the song's own start. Later seeks and lengths count from here. */
FC14_API fc14_result fc14_start_at(fc14_module* module, uint32_t entry);

/* Places the song `frame` frames (at the output's rate) after its start (the entry of the last
 * fc14_start_at, else 0), at most FC14_MAX_SEEK_FRAMES, as if that many frames had been rendered.
 * Plays on to the point from the current place when it lies ahead, else from the start, without
 * mixing what it passes, at every rate and interpolation (an hour of song takes some
 * milliseconds); what is rendered after it is byte for byte what a render of the frames before
 * would have left. A song that comes back to the very same state at the end of a pass (most do,
 * after their first or second) is placed in time bounded by a few passes however far the frame
 * lies; the farthest seek into the longest song a module holds (2^32 frames, its first pass
 * 11.6 hours) takes under a second. */
FC14_API fc14_result fc14_seek(fc14_module* module, uint64_t frame);

/* The module's facts. */
FC14_API fc14_result fc14_get_info(const fc14_module* module, fc14_info* info);

/* Ticks in `passes` passes of the song from its start (see fc14_seek), 0 to FC14_MAX_PASSES. A
 * pass ends when the song moves on from its last sequence entry back to entry 0; the first pass
 * from a later entry runs to the end of the song. Frames are ticks x FC14_TICK_FRAMES at
 * 44,100 Hz, floor(ticks x rate / 50) at another rate. */
FC14_API fc14_result fc14_length_ticks(const fc14_module* module, uint32_t passes,
                                       uint64_t* ticks);

/* Where the song is now. Before the first tick: the start entry, row 0, the starting speed. */
FC14_API fc14_result fc14_get_status(const fc14_module* module, fc14_status* status);

/* The pattern voice `voice` (0 to 3) plays at sequence entry `entry` (below
 * info.sequence_entries), with its rows as the song reads them: with fc14_get_status's entry and
 * row, the rows a player shows around the one playing. It reads only what opening the module
 * stored, which playing never changes, so it may be called while another thread renders the
 * handle. */
FC14_API fc14_result fc14_get_pattern(const fc14_module* module, uint32_t entry, uint32_t voice,
                                      fc14_pattern* pattern);

/* Scopes: while on (1), fc14_render also keeps each voice's own sound beside the mix: what the
 * voice's channel adds to its side of the output, before the stereo placement and narrowing (its
 * sample times its volume, in the output's 16-bit units as at full pan), one value per frame, for
 * the last FC14_SCOPE_FRAMES frames rendered. Off (0, a new handle's state) costs nothing and
 * frees what was kept. Switching on allocates 1 MiB (FC14_ERROR_NO_MEMORY when that fails) and
 * keeps from the next frame rendered on; fc14_set_output, fc14_start_at and fc14_seek start it
 * afresh where they place the song. The mixed output is the same, bit for bit, either way. */
FC14_API fc14_result fc14_set_scopes(fc14_module* module, int on);

/* The `count` values (at most FC14_SCOPE_FRAMES) of voice `voice` (0 to 3) for the frames just
 * before frame `end_frame` (counted as fc14_status.frames counts them, from the song's start):
 * points[count - 1] is frame end_frame - 1. A frame not kept (not rendered yet, before the last
 * restart or seek, or more than FC14_SCOPE_FRAMES ago) is 0. A live player asks for the window
 * ending at the frame its listener hears. FC14_ERROR_ARGUMENT while scopes are off. */
FC14_API fc14_result fc14_get_scope(const fc14_module* module, uint32_t voice, uint64_t end_frame,
                                    int16_t* points, size_t count);

#ifdef __cplusplus
}
#endif

#endif /* FC14_FC14_H */
