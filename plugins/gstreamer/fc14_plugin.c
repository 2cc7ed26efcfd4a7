/* The GStreamer plugin "fc14": registers the element fc14dec and a type finder that names a
 * stream audio/x-fc14 when it begins with "FC14" (files ending in .fc14 are hinted to it too), so
 * decodebin, playbin and gst-play pick the element on their own. Called once, when GStreamer
 * loads the plugin. */
#include <string.h>

#include "fc14dec.h"

#define PACKAGE "tunnel_intro" /* the source package, as GST_PLUGIN_DEFINE wants it */

static void fc14_type_find(GstTypeFind* find, gpointer unused) {
  const guint8* magic = gst_type_find_peek(find, 0, 4);
  (void)unused;
  if (magic != NULL && memcmp(magic, "FC14", 4) == 0)
    gst_type_find_suggest_empty_simple(find, GST_TYPE_FIND_MAXIMUM, "audio/x-fc14");
}

static gboolean plugin_init(GstPlugin* plugin) {
  GstCaps* caps = gst_caps_new_empty_simple("audio/x-fc14");
  const gboolean found = gst_type_find_register(plugin, "audio/x-fc14", GST_RANK_PRIMARY,
                                                fc14_type_find, "fc14", caps, NULL, NULL);
  gst_caps_unref(caps);
  return found &&
         gst_element_register(plugin, "fc14dec", GST_RANK_PRIMARY, FC14_TYPE_DEC);
}

/* GStreamer's own padding initialiser leaves the reserved fields to their zero default. */
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, fc14,
                  "FC14 tracker modules through libfc14", plugin_init, TUNNEL_INTRO_VERSION,
                  "MIT/X11", PACKAGE, PACKAGE)
