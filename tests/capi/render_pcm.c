/* A program of another project's making, built against the installed libfc14 through pkg-config:
 * writes one pass of a module as raw 44,100 Hz 16-bit stereo PCM to standard output. */
#include <fc14/fc14.h>
#include <stdint.h>
#include <stdio.h>

int main(int argc, char** argv) {
  fc14_module* song = NULL;
  uint64_t ticks = 0;
  int16_t pcm[2 * FC14_TICK_FRAMES];
  fc14_result e;
  uint64_t t;
  if (argc != 2) {
    fprintf(stderr, "usage: render_pcm MODULE > OUT.raw\n");
    return 2;
  }
  e = fc14_open_file(argv[1], &song);
  if (e != FC14_OK) {
    fprintf(stderr, "%s: %s\n", argv[1], fc14_error_text(e));
    return 1;
  }
  fc14_length_ticks(song, 1, &ticks);
  for (t = 0; t < ticks; ++t) {
    fc14_render(song, pcm, FC14_TICK_FRAMES);
    if (fwrite(pcm, FC14_FRAME_BYTES, FC14_TICK_FRAMES, stdout) != FC14_TICK_FRAMES) return 1;
  }
  fc14_close(song);
  return 0;
}
