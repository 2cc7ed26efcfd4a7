/* fc14dec: the GStreamer element that plays FC14 modules. It takes the whole module from its sink
 * pad (the base class gathers it), hands it to libfc14 and gives S16LE stereo on its source pad,
 * at 44,100 Hz or the rate downstream takes (22,050 to 192,000): one pass of the song, or more
 * when num-loops asks, then the end of the stream. Its calls run on the base class's threads with
 * the decoder's mutex held. */
#ifndef FC14DEC_H
#define FC14DEC_H

#include <gst/audio/gstnonstreamaudiodecoder.h>

G_BEGIN_DECLS

#define FC14_TYPE_DEC (fc14_dec_get_type())

typedef struct _Fc14Dec Fc14Dec;
typedef struct _Fc14DecClass Fc14DecClass;

GType fc14_dec_get_type(void);

G_END_DECLS

#endif /* FC14DEC_H */
