/* The line of a module's facts that the players' plugins show beside a song (VLC's comments,
 * Audacious's file-info window): its counts, sample bytes and speed. Header only, for the plugins
 * in C and in C++; called on whichever thread reads the song's details. */
#ifndef FC14_PLUGINS_MODULE_FACTS_H
#define FC14_PLUGINS_MODULE_FACTS_H

#include <stddef.h>
#include <stdio.h>

#include <fc14/fc14.h>

/* Writes the line into `text` (always ended, cut to `size`). */
static inline void fc14_facts_line(const fc14_info* info, char* text, size_t size) {
  snprintf(text, size,
           "%u sequence entries, %u patterns, %u volume and %u frequency sequences, "
           "%u bytes of samples and waveforms, speed %u",
           (unsigned)info->sequence_entries, (unsigned)info->patterns,
           (unsigned)info->volume_sequences, (unsigned)info->frequency_sequences,
           (unsigned)info->sample_data_bytes, (unsigned)info->speed);
}

#endif /* FC14_PLUGINS_MODULE_FACTS_H */
