// The sound half of the web platform, an emscripten library: an AudioContext at the rate the C++
// side gives (or the browser's own) whose AudioWorklet processor holds a copy of the device's ring
// and plays it in a loop from byte 0 (4 bytes a frame: left, then right, signed 16-bit
// little-endian). Writes go into the page's copy and, once the processor exists, are posted to it.
// The play position is the count of frames the processor last reported played (every other render
// quantum, 2.9 ms): never ahead of the sound, so that a half is never refilled while it still
// plays. Main thread only; the processor runs on the browser's audio thread.
mergeInto(LibraryManager.library, {
  $webSound: {
    context: null,   // made before the first gesture, resumed by one
    ownRate: false,  // the context runs at the device's own rate, not at one asked for
    listening: false,  // the gestures that resume the context are listened to
    loaded: null,    // resolves to true once the processor's module is in the context
    ring: null,      // the page's copy of the ring while the device is open
    node: null,      // the processor's node while playing
    held: false,     // the page holds the sound
    plays: 0,        // counts starts and stops, so that a late node creation can tell it is stale
    played: 0,       // frames played, as last reported

    // Runs in the audio thread's scope, loaded from its own source text.
    processor: function () {
      class RingPlayer extends AudioWorkletProcessor {
        constructor(options) {
          super();
          this.ring = options.processorOptions.ring;  // a copy of the ring's bytes
          this.samples = new Int16Array(this.ring.buffer);
          this.frames = this.samples.length >> 1;
          this.at = 0;
          this.played = 0;
          this.stopped = false;
          this.port.onmessage = (event) => {
            if (event.data === 'stop') this.stopped = true;
            else this.ring.set(event.data.bytes, event.data.offset);
          };
        }
        process(inputs, outputs) {
          if (this.stopped) return false;
          const left = outputs[0][0], right = outputs[0][1];
          for (let i = 0; i < left.length; ++i) {
            left[i] = this.samples[2 * this.at] / 32768;
            right[i] = this.samples[2 * this.at + 1] / 32768;
            if (++this.at === this.frames) this.at = 0;
          }
          // Every other quantum: frames played by the end of this one, and the audio thread's
          // frame there.
          this.played += left.length;
          if (this.played % (2 * left.length) === 0)
            this.port.postMessage({played: this.played, frame: currentFrame + left.length});
          return true;
        }
      }
      registerProcessor('ring-player', RingPlayer);
    },
  },

  // A context at `rate` frames per second, or at the device's own rate for 0. One made before at
  // another rate is closed first (the device must be closed then).
  web_sound_prepare__deps: ['$webSound', 'web_sound_hold'],
  web_sound_prepare: function (rate) {
    if (typeof AudioWorkletNode === 'undefined') return;
    const context = webSound.context;
    if (context && context.state !== 'closed' &&
        (rate === 0 ? webSound.ownRate : !webSound.ownRate && context.sampleRate === rate)) return;
    if (context) context.close().catch(function () {});
    webSound.context = null;
    try {
      webSound.context = new AudioContext(rate === 0 ? {} : {sampleRate: rate});
    } catch (error) {
      return;
    }
    webSound.ownRate = rate === 0;
    const source = new Blob(['(' + webSound.processor + ')();'], {type: 'text/javascript'});
    webSound.loaded = webSound.context.audioWorklet.addModule(URL.createObjectURL(source))
        .then(function () { return true; }, function () { return false; });
    // A browser may keep the sound off until a gesture: an open device plays from the next one.
    if (webSound.listening) return;
    webSound.listening = true;
    const resume = function () {
      if (webSound.ring && !webSound.held) _web_sound_hold(0);
    };
    document.addEventListener('pointerdown', resume, true);
    document.addEventListener('keydown', resume, true);
  },

  // The context's frames per second, or 0 without one.
  web_sound_rate__deps: ['$webSound'],
  web_sound_rate: function () {
    return webSound.context ? webSound.context.sampleRate : 0;
  },

  // 1 when the page's audio can play (from a gesture, the context starts running).
  web_sound_open__deps: ['$webSound'],
  web_sound_open: function (ringBytes) {
    if (!webSound.context || webSound.context.state === 'closed') return 0;
    webSound.ring = new Uint8Array(ringBytes);
    webSound.played = 0;
    if (!webSound.held) webSound.context.resume().catch(function () {});
    return 1;
  },

  web_sound_close__deps: ['$webSound', 'web_sound_stop'],
  web_sound_close: function () {
    _web_sound_stop();
    webSound.ring = null;
  },

  web_sound_write__deps: ['$webSound'],
  web_sound_write: function (offset, data, length) {
    const bytes = HEAPU8.slice(data, data + length);
    webSound.ring.set(bytes, offset);
    if (webSound.node) webSound.node.port.postMessage({offset: offset, bytes: bytes}, [bytes.buffer]);
  },

  // The processor starts from a copy of the ring as it is when its module is ready (at once,
  // normally); later writes reach it as messages.
  web_sound_start__deps: ['$webSound'],
  web_sound_start: function () {
    const ring = webSound.ring;
    if (!ring || webSound.node) return 0;
    const play = ++webSound.plays;
    webSound.loaded.then(function (ok) {
      if (!ok || play !== webSound.plays) return;
      const node = new AudioWorkletNode(webSound.context, 'ring-player', {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
        processorOptions: {ring: ring.slice()},
      });
      node.port.onmessage = function (event) {
        if (play === webSound.plays) webSound.played = event.data.played;
      };
      node.connect(webSound.context.destination);
      webSound.node = node;
    });
    return 1;
  },

  web_sound_stop__deps: ['$webSound'],
  web_sound_stop: function () {
    ++webSound.plays;
    webSound.played = 0;
    if (!webSound.node) return;
    webSound.node.port.postMessage('stop');
    webSound.node.disconnect();
    webSound.node = null;
  },

  // Bytes played since the start (a double: exact far beyond any playing time).
  web_sound_position__deps: ['$webSound'],
  web_sound_position: function () {
    return webSound.played * 4;
  },

  // Holds (1) or releases (0) the context's clock: nothing plays and the position stands still.
  web_sound_hold__deps: ['$webSound'],
  web_sound_hold: function (on) {
    if (!webSound.context || webSound.context.state === 'closed') return;
    webSound.held = !!on;
    (on ? webSound.context.suspend() : webSound.context.resume()).catch(function () {});
  },

  web_sound_end__deps: ['$webSound', 'web_sound_close'],
  web_sound_end: function () {
    _web_sound_close();
    if (webSound.context) webSound.context.close().catch(function () {});
  },
});
