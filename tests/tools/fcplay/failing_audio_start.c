/* Loaded into fcplay with LD_PRELOAD by the command-line tests: the first SDL_OpenAudioDevice
   goes through, so the device can be probed, and every later one fails, as when another program
   takes the device between the probe and the start of playback. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>

typedef uint32_t (*open_device_fn)(const char*, int, const void*, void*, int);

uint32_t SDL_OpenAudioDevice(const char* device, int capture, const void* desired, void* obtained,
                             int allowed_changes) {
  static int calls = 0;
  if (calls++ > 0) return 0;
  const open_device_fn next = (open_device_fn)dlsym(RTLD_NEXT, "SDL_OpenAudioDevice");
  return next != 0 ? next(device, capture, desired, obtained, allowed_changes) : 0;
}
