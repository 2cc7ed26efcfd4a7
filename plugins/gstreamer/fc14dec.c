/* fc14dec: maps GstNonstreamAudioDecoder's calls onto libfc14 and nothing more. Load opens the
 * gathered module (a refused one becomes an error message carrying the loader's one line) and sets
 * the library's output to the rate downstream takes (negotiate follows a later change of it),
 * decode renders the next piece, seek and tell are frame positions, the duration is one pass, and
 * num-loops sets where the output ends. The properties interpolation and stereo are the library's.
 * The base class calls all of these on its streaming or application threads with the decoder's
 * mutex held. Around the base class's pads: the sink side refuses a stream larger than any module
 * before gathering it and says so for an empty one; the source side refuses, before anything is
 * flushed, a seek the base class or the library would refuse. */
#include "fc14dec.h"

#include <fc14/fc14.h>

GST_DEBUG_CATEGORY_STATIC(fc14_dec_debug);
#define GST_CAT_DEFAULT fc14_dec_debug

/* Output buffers hold four ticks, 80 ms. */
#define FC14DEC_BUFFER_TICKS 4

enum { PROP_0, PROP_INTERPOLATION, PROP_STEREO };

struct _Fc14Dec {
  GstNonstreamAudioDecoder parent;
  fc14_module* module; /* NULL until a module loads */
  gint num_loops;      /* passes after the first; -1: without end */
  guint64 end_frame;   /* the output ends here; G_MAXUINT64 when it never does */
  guint rate;          /* frames per second of the output */
  fc14_interpolation interpolation; /* as asked; exact becomes smooth at a rate other than 44,100 */
  guint stereo;        /* percent of the left/right split kept */
  gint loaded;         /* 1 once a module has loaded (read atomically by seeks) */
  /* The streaming thread's own: bytes taken from upstream for this stream, and whether the stream
   * has been refused (nothing more is taken then). */
  guint64 received;
  gboolean refused;
};

struct _Fc14DecClass {
  GstNonstreamAudioDecoderClass parent_class;
};

G_DEFINE_TYPE(Fc14Dec, fc14_dec, GST_TYPE_NONSTREAM_AUDIO_DECODER)

#define FC14_DEC(obj) ((Fc14Dec*)(obj))

#define FC14_TYPE_DEC_INTERPOLATION (fc14_dec_interpolation_get_type())
static GType fc14_dec_interpolation_get_type(void) {
  static GType type = 0;
  static const GEnumValue values[] = {
      {FC14_INTERPOLATION_EXACT, "The intro's own mixer, bit for bit (44,100 Hz only)", "exact"},
      {FC14_INTERPOLATION_LINEAR, "Straight lines between samples", "linear"},
      {FC14_INTERPOLATION_SMOOTH, "Band-limited: no images of high notes", "smooth"},
      {0, NULL, NULL}};
  if (g_once_init_enter(&type))
    g_once_init_leave(&type, g_enum_register_static("Fc14DecInterpolation", values));
  return type;
}

static GstStaticPadTemplate sink_template =
    GST_STATIC_PAD_TEMPLATE(GST_NONSTREAM_AUDIO_DECODER_SINK_NAME, GST_PAD_SINK, GST_PAD_ALWAYS,
                            GST_STATIC_CAPS("audio/x-fc14"));

static GstStaticPadTemplate src_template = GST_STATIC_PAD_TEMPLATE(
    GST_NONSTREAM_AUDIO_DECODER_SRC_NAME, GST_PAD_SRC, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("audio/x-raw, format = (string) S16LE, layout = (string) interleaved, "
                    "rate = (int) [ 22050, 192000 ], channels = (int) 2"));

static GstClockTime frames_to_time(const Fc14Dec* self, guint64 frames) {
  /* Rounded up, so that the base class's time-to-frames (rounding down) gives `frames` back. */
  return gst_util_uint64_scale_int_ceil(frames, GST_SECOND, (gint)self->rate);
}

/* Frames in the first `ticks` ticks at the output's rate. */
static guint64 ticks_to_frames(const Fc14Dec* self, guint64 ticks) {
  return ticks * self->rate / FC14_TICKS_PER_SECOND;
}

/* The output's rate: 44,100 Hz where downstream takes it (or says nothing), else the rate it takes
 * nearest to that; 0 when it takes none of ours. */
static guint fc14_dec_pick_rate(GstNonstreamAudioDecoder* dec) {
  GstPad* src = GST_NONSTREAM_AUDIO_DECODER_SRC_PAD(dec);
  GstCaps* ours = gst_pad_get_pad_template_caps(src);
  GstCaps* allowed;
  GstCaps* exact;
  gint rate = FC14_SAMPLE_RATE;

  GST_NONSTREAM_AUDIO_DECODER_UNLOCK_MUTEX(dec);
  allowed = gst_pad_peer_query_caps(src, ours);
  GST_NONSTREAM_AUDIO_DECODER_LOCK_MUTEX(dec);
  gst_caps_unref(ours);
  exact = gst_caps_new_simple("audio/x-raw", "rate", G_TYPE_INT, FC14_SAMPLE_RATE, NULL);
  if (gst_caps_is_empty(allowed)) {
    rate = 0;
  } else if (!gst_caps_can_intersect(allowed, exact)) {
    allowed = gst_caps_make_writable(gst_caps_truncate(allowed));
    gst_structure_fixate_field_nearest_int(gst_caps_get_structure(allowed, 0), "rate",
                                           FC14_SAMPLE_RATE);
    if (!gst_structure_get_int(gst_caps_get_structure(allowed, 0), "rate", &rate))
      rate = FC14_SAMPLE_RATE;
  }
  gst_caps_unref(exact);
  gst_caps_unref(allowed);
  return (guint)rate;
}

/* The end of the output for `num_loops`, from the library's pass lengths. */
static void fc14_dec_place_end(Fc14Dec* self) {
  guint64 ticks = 0;
  guint32 passes;
  if (self->module == NULL || self->num_loops < 0) {
    self->end_frame = G_MAXUINT64;
    return;
  }
  passes = (guint32)MIN((gint64)self->num_loops + 1, FC14_MAX_PASSES);
  if (fc14_length_ticks(self->module, passes, &ticks) != FC14_OK) ticks = 0;
  self->end_frame = ticks_to_frames(self, ticks);
}

static guint64 fc14_dec_frame(Fc14Dec* self) {
  fc14_status status;
  if (self->module == NULL || fc14_get_status(self->module, &status) != FC14_OK) return 0;
  return status.frames;
}

/* Plays on to the frame playing at *position (at most the end of the output, and never farther than
 * the library seeks, so that a loaded module never refuses) and says where the song now is. */
static gboolean fc14_dec_move_to(Fc14Dec* self, GstClockTime* position) {
  const guint64 frame = gst_util_uint64_scale_int(*position, (gint)self->rate, GST_SECOND);
  const guint64 target = MIN(MIN(frame, self->end_frame), FC14_MAX_SEEK_FRAMES);
  if (self->module == NULL || fc14_seek(self->module, target) != FC14_OK) return FALSE;
  *position = frames_to_time(self, fc14_dec_frame(self));
  return TRUE;
}

/* The library's output at self->rate with the interpolation asked for: exact plays at 44,100 Hz
 * only, so another rate is played smooth. Puts the song back at its start. */
static void fc14_dec_set_output(Fc14Dec* self) {
  fc14_interpolation interpolation = self->interpolation;
  if (interpolation == FC14_INTERPOLATION_EXACT && self->rate != FC14_SAMPLE_RATE) {
    GST_INFO_OBJECT(self, "downstream takes %u Hz: smooth instead of exact", self->rate);
    interpolation = FC14_INTERPOLATION_SMOOTH;
  }
  if (fc14_set_output(self->module, self->rate, interpolation) != FC14_OK) {
    self->rate = FC14_SAMPLE_RATE;
    fc14_set_output(self->module, self->rate, FC14_INTERPOLATION_EXACT);
  }
}

/* Negotiation, called by the base class with the decoder's mutex held after a load and whenever
 * downstream asks again what it takes (its caps changed while the song plays). At a new rate the
 * library goes on at the time the song has reached (a seek, which finds it at once), and the base
 * class's counts of frames follow, so that time runs on without a jump and the next buffer goes out
 * in the new format. Downstream that takes none of our rates gets a line saying so. */
static gboolean fc14_dec_negotiate(GstNonstreamAudioDecoder* dec) {
  Fc14Dec* self = FC14_DEC(dec);
  const guint rate = fc14_dec_pick_rate(dec);
  const guint old_rate = self->rate;
  GstClockTime at;
  if (rate == 0) {
    GST_NONSTREAM_AUDIO_DECODER_UNLOCK_MUTEX(dec);
    GST_ELEMENT_ERROR(dec, CORE, NEGOTIATION,
                      ("downstream takes no rate from 22,050 to 192,000 Hz"), (NULL));
    GST_NONSTREAM_AUDIO_DECODER_LOCK_MUTEX(dec);
    return FALSE;
  }
  if (self->module != NULL && rate != old_rate) {
    GST_INFO_OBJECT(self, "downstream now takes %u Hz instead of %u Hz", rate, old_rate);
    at = frames_to_time(self, fc14_dec_frame(self));
    self->rate = rate;
    fc14_dec_set_output(self);
    fc14_dec_place_end(self);
    if (!fc14_dec_move_to(self, &at) ||
        !gst_nonstream_audio_decoder_set_output_format_simple(dec, self->rate,
                                                              GST_AUDIO_FORMAT_S16LE,
                                                              FC14_CHANNELS))
      return FALSE;
    dec->cur_pos_in_samples = fc14_dec_frame(self);
    dec->num_decoded_samples =
        gst_util_uint64_scale_int_round(dec->num_decoded_samples, (gint)rate, (gint)old_rate);
  }
  return GST_NONSTREAM_AUDIO_DECODER_CLASS(fc14_dec_parent_class)->negotiate(dec);
}

static gboolean fc14_dec_load_from_buffer(GstNonstreamAudioDecoder* dec, GstBuffer* source_data,
                                          guint initial_subsong,
                                          GstNonstreamAudioSubsongMode initial_subsong_mode,
                                          GstClockTime* initial_position,
                                          GstNonstreamAudioOutputMode* initial_output_mode,
                                          gint* initial_num_loops) {
  Fc14Dec* self = FC14_DEC(dec);
  GstMapInfo map;
  fc14_result result;
  (void)initial_subsong;
  (void)initial_subsong_mode;

  /* Asked first: the query lets go of the decoder's mutex, and no module is half set up then. */
  fc14_close(self->module);
  self->module = NULL;
  self->rate = fc14_dec_pick_rate(dec);
  if (self->rate == 0) self->rate = FC14_SAMPLE_RATE; /* negotiation will say what is wrong */
  if (!gst_buffer_map(source_data, &map, GST_MAP_READ)) {
    GST_NONSTREAM_AUDIO_DECODER_UNLOCK_MUTEX(dec);
    GST_ELEMENT_ERROR(dec, STREAM, DECODE, ("could not read the module's data"), (NULL));
    GST_NONSTREAM_AUDIO_DECODER_LOCK_MUTEX(dec);
    return FALSE;
  }
  result = fc14_open_memory(map.data, map.size, &self->module);
  gst_buffer_unmap(source_data, &map);
  if (result != FC14_OK) {
    /* The bus gets the loader's own line; the debug text says which check. */
    GST_NONSTREAM_AUDIO_DECODER_UNLOCK_MUTEX(dec);
    if (result == FC14_ERROR_NOT_FC14)
      GST_ELEMENT_ERROR(dec, STREAM, WRONG_TYPE, ("%s", fc14_error_text(result)),
                        ("fc14_open_memory: %d", (int)result));
    else
      GST_ELEMENT_ERROR(dec, STREAM, DECODE, ("%s", fc14_error_text(result)),
                        ("fc14_open_memory: %d", (int)result));
    GST_NONSTREAM_AUDIO_DECODER_LOCK_MUTEX(dec);
    return FALSE;
  }

  fc14_dec_set_output(self);
  fc14_set_stereo(self->module, (int)self->stereo);
  g_atomic_int_set(&self->loaded, 1);
  self->num_loops = *initial_num_loops;
  fc14_dec_place_end(self);
  if (GST_CLOCK_TIME_IS_VALID(*initial_position) && *initial_position != 0 &&
      !fc14_dec_move_to(self, initial_position))
    *initial_position = 0;
  *initial_output_mode = GST_NONSTREAM_AUDIO_OUTPUT_MODE_STEADY;
  return gst_nonstream_audio_decoder_set_output_format_simple(dec, self->rate,
                                                              GST_AUDIO_FORMAT_S16LE,
                                                              FC14_CHANNELS);
}

static gboolean fc14_dec_seek(GstNonstreamAudioDecoder* dec, GstClockTime* new_position) {
  return fc14_dec_move_to(FC14_DEC(dec), new_position);
}

static GstClockTime fc14_dec_tell(GstNonstreamAudioDecoder* dec) {
  return frames_to_time(FC14_DEC(dec), fc14_dec_frame(FC14_DEC(dec)));
}

static guint fc14_dec_get_num_subsongs(GstNonstreamAudioDecoder* dec) {
  (void)dec;
  return 1;
}

static guint fc14_dec_get_current_subsong(GstNonstreamAudioDecoder* dec) {
  (void)dec;
  return 0;
}

static GstClockTime fc14_dec_get_subsong_duration(GstNonstreamAudioDecoder* dec, guint subsong) {
  Fc14Dec* self = FC14_DEC(dec);
  guint64 ticks = 0;
  (void)subsong;
  if (self->module == NULL || fc14_length_ticks(self->module, 1, &ticks) != FC14_OK)
    return GST_CLOCK_TIME_NONE;
  return frames_to_time(self, ticks_to_frames(self, ticks));
}

/* Beats a minute at the song's first speed, counting four rows a beat as the song sources do (at
 * speed 6, a row every 120 ms: 125 beats a minute). */
static gdouble fc14_dec_beats_per_minute(guint32 speed) {
  return (gdouble)FC14_TICKS_PER_SECOND * 60 / (speed * 4.0);
}

static GstTagList* fc14_dec_get_main_tags(GstNonstreamAudioDecoder* dec) {
  Fc14Dec* self = FC14_DEC(dec);
  GstTagList* tags;
  fc14_info info;
  const GstClockTime duration = fc14_dec_get_subsong_duration(dec, 0);
  if (self->module == NULL) return NULL;
  tags = gst_tag_list_new(GST_TAG_AUDIO_CODEC, "FC14 tracker module", GST_TAG_CONTAINER_FORMAT,
                          "FC14", NULL);
  if (GST_CLOCK_TIME_IS_VALID(duration))
    gst_tag_list_add(tags, GST_TAG_MERGE_REPLACE, GST_TAG_DURATION, duration, NULL);
  if (fc14_get_info(self->module, &info) == FC14_OK && info.speed > 0)
    gst_tag_list_add(tags, GST_TAG_MERGE_REPLACE, GST_TAG_BEATS_PER_MINUTE,
                     fc14_dec_beats_per_minute(info.speed), NULL);
  return tags;
}

static gboolean fc14_dec_set_num_loops(GstNonstreamAudioDecoder* dec, gint num_loops) {
  Fc14Dec* self = FC14_DEC(dec);
  self->num_loops = num_loops;
  fc14_dec_place_end(self);
  return TRUE;
}

static gint fc14_dec_get_num_loops(GstNonstreamAudioDecoder* dec) {
  return FC14_DEC(dec)->num_loops;
}

static guint fc14_dec_get_supported_output_modes(GstNonstreamAudioDecoder* dec) {
  (void)dec;
  return 1u << GST_NONSTREAM_AUDIO_OUTPUT_MODE_STEADY;
}

static gboolean fc14_dec_decode(GstNonstreamAudioDecoder* dec, GstBuffer** buffer,
                                guint* num_samples) {
  Fc14Dec* self = FC14_DEC(dec);
  guint64 at;
  guint frames;
  GstBuffer* out;
  GstMapInfo map;
  fc14_result result;

  if (self->module == NULL) return FALSE;
  at = fc14_dec_frame(self);
  if (at >= self->end_frame) return FALSE;
  frames = (guint)MIN(self->end_frame - at, ticks_to_frames(self, FC14DEC_BUFFER_TICKS));
  out = gst_nonstream_audio_decoder_allocate_output_buffer(dec, frames * FC14_FRAME_BYTES);
  if (out == NULL) return FALSE;
  if (!gst_buffer_map(out, &map, GST_MAP_WRITE)) {
    gst_buffer_unref(out);
    return FALSE;
  }
  result = fc14_render(self->module, map.data, frames);
  gst_buffer_unmap(out, &map);
  if (result != FC14_OK) {
    gst_buffer_unref(out);
    return FALSE;
  }
  *buffer = out;
  *num_samples = frames;
  return TRUE;
}

/* A seek the base class or the library would refuse, refused here before anything is flushed. The
 * base class refuses a negative rate or another format than time before it flushes, but the early
 * flush below would come first and nothing would end it; a start after the stop fails an assertion
 * in the segment code; and a frame past the library's farthest seek was refused after the base
 * class's flush, which left the pipeline without data until the next seek. Such a frame is let
 * through only where the output ends before it (the seek then lands at the end). */
static gboolean fc14_dec_seek_is_possible(Fc14Dec* self, GstEvent* event) {
  gdouble rate;
  GstFormat format;
  GstSeekType start_type, stop_type;
  gint64 start, stop;
  gst_event_parse_seek(event, &rate, &format, NULL, &start_type, &start, &stop_type, &stop);
  if (!g_atomic_int_get(&self->loaded) || format != GST_FORMAT_TIME || !(rate > 0)) return FALSE;
  if (start_type != GST_SEEK_TYPE_SET || start < 0) return TRUE;
  if (stop_type == GST_SEEK_TYPE_SET && stop >= 0 && start > stop) return FALSE;
  /* The rate is set at the load, before `loaded`. */
  return gst_util_uint64_scale_int((guint64)start, (gint)self->rate, GST_SECOND) <=
             FC14_MAX_SEEK_FRAMES ||
         self->num_loops >= 0;
}

/* The base class pushes the end of the stream with the decoder's mutex held, and a paused sink
 * holds that push until it is flushed; its seek takes the same mutex before it flushes, so a
 * flushing seek in a paused pipeline that has reached the end would wait forever. Flushing first
 * frees the push; the base class's own seek then flushes again and proceeds as usual. */
static GstPadEventFunction base_src_event;

static gboolean fc14_dec_src_event(GstPad* pad, GstObject* parent, GstEvent* event) {
  if (GST_EVENT_TYPE(event) == GST_EVENT_SEEK) {
    GstSeekFlags flags;
    if (!fc14_dec_seek_is_possible(FC14_DEC(parent), event)) {
      GST_DEBUG_OBJECT(parent, "seek refused; playback goes on as it was");
      gst_event_unref(event);
      return FALSE;
    }
    gst_event_parse_seek(event, NULL, NULL, &flags, NULL, NULL, NULL, NULL);
    if (flags & GST_SEEK_FLAG_FLUSH) {
      GstEvent* flush = gst_event_new_flush_start();
      gst_event_set_seqnum(flush, gst_event_get_seqnum(event));
      gst_pad_push_event(pad, flush);
    }
  }
  return base_src_event(pad, parent, event);
}

/* interpolation takes effect at the next load (the element is in READY or NULL then); stereo at
 * once, under the decoder's mutex. */
static void fc14_dec_set_property(GObject* object, guint id, const GValue* value,
                                  GParamSpec* pspec) {
  Fc14Dec* self = FC14_DEC(object);
  GST_NONSTREAM_AUDIO_DECODER_LOCK_MUTEX(&self->parent);
  switch (id) {
    case PROP_INTERPOLATION:
      self->interpolation = (fc14_interpolation)g_value_get_enum(value);
      break;
    case PROP_STEREO:
      self->stereo = g_value_get_uint(value);
      if (self->module != NULL) fc14_set_stereo(self->module, (int)self->stereo);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
      break;
  }
  GST_NONSTREAM_AUDIO_DECODER_UNLOCK_MUTEX(&self->parent);
}

static void fc14_dec_get_property(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  Fc14Dec* self = FC14_DEC(object);
  GST_NONSTREAM_AUDIO_DECODER_LOCK_MUTEX(&self->parent);
  switch (id) {
    case PROP_INTERPOLATION:
      g_value_set_enum(value, self->interpolation);
      break;
    case PROP_STEREO:
      g_value_set_uint(value, self->stereo);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
      break;
  }
  GST_NONSTREAM_AUDIO_DECODER_UNLOCK_MUTEX(&self->parent);
}

/* The base class gathers everything upstream sends until the end of the stream (or the size
 * upstream gave) before its load: a stream larger than any module is refused when its size is
 * known, and otherwise as soon as more than that has come, with the library's line. */
static GstPadChainFunction base_sink_chain;
static GstPadEventFunction base_sink_event;

static GstFlowReturn fc14_dec_refuse_size(Fc14Dec* self, guint64 bytes) {
  self->refused = TRUE;
  GST_ELEMENT_ERROR(self, STREAM, DECODE, ("%s", fc14_error_text(FC14_ERROR_TOO_LARGE)),
                    ("%" G_GUINT64_FORMAT " bytes from upstream", bytes));
  return GST_FLOW_ERROR;
}

static GstFlowReturn fc14_dec_sink_chain(GstPad* pad, GstObject* parent, GstBuffer* buffer) {
  Fc14Dec* self = FC14_DEC(parent);
  gint64 size = -1;
  if (self->refused) {
    gst_buffer_unref(buffer);
    return GST_FLOW_ERROR;
  }
  if (self->received == 0 && gst_pad_peer_query_duration(pad, GST_FORMAT_BYTES, &size) &&
      size > (gint64)FC14_MAX_MODULE_BYTES) {
    gst_buffer_unref(buffer);
    return fc14_dec_refuse_size(self, (guint64)size);
  }
  self->received += gst_buffer_get_size(buffer);
  if (self->received > FC14_MAX_MODULE_BYTES) {
    gst_buffer_unref(buffer);
    return fc14_dec_refuse_size(self, self->received);
  }
  return base_sink_chain(pad, parent, buffer);
}

/* A new stream starts the count again; an end with nothing before it gets the library's line for
 * an empty file rather than the base class's general one. */
static gboolean fc14_dec_sink_event(GstPad* pad, GstObject* parent, GstEvent* event) {
  Fc14Dec* self = FC14_DEC(parent);
  if (GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START) {
    g_atomic_int_set(&self->loaded, 0);
    self->received = 0;
    self->refused = FALSE;
  } else if (GST_EVENT_TYPE(event) == GST_EVENT_EOS && !g_atomic_int_get(&self->loaded) &&
             (self->refused || self->received == 0)) {
    if (!self->refused)
      GST_ELEMENT_ERROR(self, STREAM, DECODE, ("%s", fc14_error_text(FC14_ERROR_EMPTY)),
                        ("the stream ended before any data"));
    gst_event_unref(event);
    return FALSE;
  }
  return base_sink_event(pad, parent, event);
}

static void fc14_dec_finalize(GObject* object) {
  fc14_close(FC14_DEC(object)->module);
  G_OBJECT_CLASS(fc14_dec_parent_class)->finalize(object);
}

static void fc14_dec_class_init(Fc14DecClass* klass) {
  GObjectClass* object_class = G_OBJECT_CLASS(klass);
  GstElementClass* element_class = GST_ELEMENT_CLASS(klass);
  GstNonstreamAudioDecoderClass* dec_class = GST_NONSTREAM_AUDIO_DECODER_CLASS(klass);

  GST_DEBUG_CATEGORY_INIT(fc14_dec_debug, "fc14dec", 0, "FC14 module decoder");
  object_class->finalize = fc14_dec_finalize;
  object_class->set_property = fc14_dec_set_property;
  object_class->get_property = fc14_dec_get_property;
  g_object_class_install_property(
      object_class, PROP_INTERPOLATION,
      g_param_spec_enum("interpolation", "Interpolation",
                        "How the channels are read: exact is the intro's own sound at 44,100 Hz "
                        "(played smooth when downstream takes another rate)",
                        FC14_TYPE_DEC_INTERPOLATION, FC14_INTERPOLATION_EXACT,
                        G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | GST_PARAM_MUTABLE_READY));
  g_object_class_install_property(
      object_class, PROP_STEREO,
      g_param_spec_uint("stereo", "Stereo",
                        "Percent of the hard left/right split kept: 100 leaves it, 0 is mono",
                        0, 100, 100,
                        G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | GST_PARAM_MUTABLE_PLAYING));
  gst_element_class_add_static_pad_template(element_class, &sink_template);
  gst_element_class_add_static_pad_template(element_class, &src_template);
  gst_element_class_set_static_metadata(
      element_class, "FC14 module decoder", "Codec/Decoder/Audio",
      "Plays FC14 tracker modules: one pass of the song, then the end of the stream",
      "The tunnel intro's developers");

  dec_class->load_from_buffer = GST_DEBUG_FUNCPTR(fc14_dec_load_from_buffer);
  dec_class->seek = GST_DEBUG_FUNCPTR(fc14_dec_seek);
  dec_class->tell = GST_DEBUG_FUNCPTR(fc14_dec_tell);
  dec_class->get_num_subsongs = GST_DEBUG_FUNCPTR(fc14_dec_get_num_subsongs);
  dec_class->get_current_subsong = GST_DEBUG_FUNCPTR(fc14_dec_get_current_subsong);
  dec_class->get_subsong_duration = GST_DEBUG_FUNCPTR(fc14_dec_get_subsong_duration);
  dec_class->get_main_tags = GST_DEBUG_FUNCPTR(fc14_dec_get_main_tags);
  dec_class->set_num_loops = GST_DEBUG_FUNCPTR(fc14_dec_set_num_loops);
  dec_class->get_num_loops = GST_DEBUG_FUNCPTR(fc14_dec_get_num_loops);
  dec_class->get_supported_output_modes =
      GST_DEBUG_FUNCPTR(fc14_dec_get_supported_output_modes);
  dec_class->decode = GST_DEBUG_FUNCPTR(fc14_dec_decode);
  dec_class->negotiate = GST_DEBUG_FUNCPTR(fc14_dec_negotiate);
}

static void fc14_dec_init(Fc14Dec* self) {
  GstPad* src = GST_NONSTREAM_AUDIO_DECODER_SRC_PAD(self);
  GstPad* sink = GST_NONSTREAM_AUDIO_DECODER_SINK_PAD(self);
  self->module = NULL;
  self->num_loops = 0;
  self->end_frame = G_MAXUINT64;
  self->rate = FC14_SAMPLE_RATE;
  self->interpolation = FC14_INTERPOLATION_EXACT;
  self->stereo = 100;
  self->loaded = 0;
  self->received = 0;
  self->refused = FALSE;
  if (base_src_event == NULL) base_src_event = GST_PAD_EVENTFUNC(src);
  if (base_sink_chain == NULL) base_sink_chain = GST_PAD_CHAINFUNC(sink);
  if (base_sink_event == NULL) base_sink_event = GST_PAD_EVENTFUNC(sink);
  gst_pad_set_event_function(src, GST_DEBUG_FUNCPTR(fc14_dec_src_event));
  gst_pad_set_chain_function(sink, GST_DEBUG_FUNCPTR(fc14_dec_sink_chain));
  gst_pad_set_event_function(sink, GST_DEBUG_FUNCPTR(fc14_dec_sink_event));
}
