"""Plays FC14 tracker modules through libfc14, as NumPy arrays of 16-bit stereo.

A module is four voices of period-driven sound, rendered exactly as the intro plays its music:
44,100 frames a second by default, each frame a row of two int16 values (left, right). The song
ticks 50 times a second of sound and has no end: after its last sequence entry it wraps to the
first, so a render gives as many frames as asked; ``Module.length_frames()`` says how long one
pass (or several) lasts.

    import fc14
    with fc14.open("song.fc14") as song:
        pcm = song.render(song.length_frames())   # one pass: shape (frames, 2), int16
        print(song.info.sequence_entries, song.status.entry)

Errors the library reports are raised as ``fc14.Error`` carrying its one-line reason. Different
modules may be used on different threads at once; rendering, seeking and measuring let other
Python threads run meanwhile.
"""

import dataclasses
import operator
import os
import typing

import numpy

from . import _fc14

SAMPLE_RATE = _fc14.SAMPLE_RATE
"""Frames a second of the exact sound, and a new module's rate."""
TICK_FRAMES = _fc14.TICK_FRAMES
"""Frames in one tick (20 ms) at 44,100 Hz."""
TICKS_PER_SECOND = _fc14.TICKS_PER_SECOND
MIN_RATE = _fc14.MIN_RATE
"""The lowest rate linear and smooth interpolation play at."""
MAX_RATE = _fc14.MAX_RATE
"""The highest rate linear and smooth interpolation play at."""
MAX_SEEK_FRAMES = _fc14.MAX_SEEK_FRAMES
"""The farthest frame seek() goes to (2**32, 27 hours)."""
INTERPOLATIONS = _fc14.INTERPOLATIONS
"""The ways of reading the voices' samples: 'exact' (44,100 Hz only), 'linear', 'smooth'."""

__version__ = _fc14.version()

__all__ = ["open", "Module", "Error", "ArgumentError", "Info", "Slot", "Status", "Row",
           "Pattern", "library_version", "SAMPLE_RATE", "TICK_FRAMES", "TICKS_PER_SECOND",
           "MIN_RATE", "MAX_RATE", "MAX_SEEK_FRAMES", "INTERPOLATIONS"]


class Error(Exception):
    """A call that libfc14 refused.

    ``reason`` is the library's one line (e.g. "seq_length: no sequence entry"), ``code`` its
    result number. For a file, ``filename`` names it and ``errno`` holds the system's reason when
    the file could not be opened or read (else 0); ``str()`` then reads "FILE: REASON".
    """

    def __init__(self, code: int, filename: typing.Optional[str] = None, errno: int = 0):
        self.code = code
        self.reason = _fc14.error_text(code)
        self.filename = filename
        self.errno = errno
        text = self.reason
        if errno:
            text = f"{text}: {os.strerror(errno)}"
        if filename is not None:
            text = f"{filename}: {text}"
        super().__init__(text)


class ArgumentError(Error, ValueError):
    """A value the library takes no such value for (out of range): an Error and a ValueError."""


def _check(code: int, filename: typing.Optional[str] = None, errno: int = 0) -> None:
    if code == _fc14.ERROR_ARGUMENT:
        raise ArgumentError(code, filename, errno)
    if code != 0:
        raise Error(code, filename, errno)


@dataclasses.dataclass(frozen=True)
class Slot:
    """One sample or waveform slot: where it lies in the sample data and how it repeats."""

    offset: int
    length_words: int
    repeat_start_bytes: int
    repeat_length_words: int


@dataclasses.dataclass(frozen=True)
class Info:
    """A module's facts, as ``fcplay --info`` shows them."""

    size_bytes: int
    sequence_entries: int
    patterns: int
    volume_sequences: int
    frequency_sequences: int
    sample_data_bytes: int
    speed: int
    song_ticks: int
    song_wraps: bool
    samples: typing.Tuple[Slot, ...]
    waveforms: typing.Tuple[Slot, ...]


@dataclasses.dataclass(frozen=True)
class Status:
    """Where the song is: after the last frame rendered (before the first: the start entry)."""

    entry: int
    row: int
    speed: int
    levels: typing.Tuple[int, int, int, int]
    frames: int


@dataclasses.dataclass(frozen=True)
class Row:
    """One pattern row as the song reads it; note 0 is no note, played False past an early end."""

    note: int
    instrument: int
    portamento: int
    porta_value: int
    played: bool


@dataclasses.dataclass(frozen=True)
class Pattern:
    """What one voice plays at one sequence entry: its pattern, transposes and 32 rows."""

    pattern: int
    note_transpose: int
    sound_transpose: int
    rows: typing.Tuple[Row, ...]


def library_version() -> str:
    """The version of the libfc14 in use, "MAJOR.MINOR.PATCH"."""
    return _fc14.version()


def open(source, *, rate: int = SAMPLE_RATE, interpolation: str = "exact",
         stereo: int = 100) -> "Module":
    """Opens a module from a path (str or os.PathLike) or from its bytes (bytes, bytearray,
    memoryview or any object with the buffer interface), placed at the song's first tick.

    ``rate``, ``interpolation`` and ``stereo`` are as the Module properties of those names.
    Raises Error when the library refuses the file or the module.
    """
    if isinstance(source, (str, os.PathLike)):
        path = os.fsdecode(source)
        code, errno, handle = _fc14.open_file(path)
        _check(code, path, errno)
    else:
        code, handle = _fc14.open_memory(source)
        _check(code)
    module = Module(handle)
    try:
        if rate != SAMPLE_RATE or interpolation != "exact":
            module.set_output(rate, interpolation)
        if stereo != 100:
            module.stereo = stereo
    except BaseException:
        module.close()
        raise
    return module


class Module:
    """An open module and its place in the song. Made by fc14.open().

    One module may be used from several threads: its calls take turns. Closing it (close(), or
    leaving a ``with`` block) frees it; any call after that raises ValueError.
    """

    def __init__(self, handle):
        self._handle = handle
        self._rate = SAMPLE_RATE
        self._interpolation = "exact"
        self._stereo = 100

    def close(self) -> None:
        """Frees the module. Closing it again does nothing."""
        self._handle.close()

    @property
    def closed(self) -> bool:
        """True once the module is closed."""
        return self._handle.closed

    def __enter__(self) -> "Module":
        return self

    def __exit__(self, *exc_info) -> None:
        self.close()

    def __repr__(self) -> str:
        state = "closed" if self.closed else f"{self._rate} Hz, {self._interpolation}"
        return f"<fc14.Module {state}>"

    def render(self, frames: typing.Optional[int] = None, *,
               seconds: typing.Optional[float] = None) -> numpy.ndarray:
        """The next frames of the song: a new int16 array of shape (frames, 2), left and right.

        Give either ``frames`` or ``seconds`` (seconds x rate frames, to the nearest). Any split of a
        render into calls gives the same sound. Other Python threads run while it renders.
        """
        count = self._frames(frames, seconds)
        code, pcm = self._handle.render(count)
        _check(code)
        return pcm

    def seek(self, frame: typing.Optional[int] = None, *,
             seconds: typing.Optional[float] = None) -> None:
        """Places the song ``frame`` frames (or ``seconds``) after its start, at the output's
        rate, as if that many had been rendered: the next render goes on from there. At most
        MAX_SEEK_FRAMES."""
        _check(self._handle.seek(self._frames(frame, seconds)))

    def start_at(self, entry: int) -> None:
        """Restarts the song at sequence entry ``entry`` (below info.sequence_entries), as
        ``fcplay --from`` does; seeks and lengths count from there on."""
        _check(self._handle.start_at(entry))

    def set_output(self, rate: int, interpolation: str) -> None:
        """Chooses the rate and the interpolation together, and puts the song back at its start.

        'exact' plays at 44,100 Hz only; 'linear' and 'smooth' at MIN_RATE to MAX_RATE.
        """
        if interpolation not in INTERPOLATIONS:
            raise ValueError(f"interpolation {interpolation!r} is none of {INTERPOLATIONS}")
        _check(self._handle.set_output(rate, INTERPOLATIONS.index(interpolation)))
        self._rate, self._interpolation = rate, interpolation

    @property
    def rate(self) -> int:
        """Frames a second of what render() gives. Setting it keeps the interpolation and puts
        the song back at its start (see set_output)."""
        return self._rate

    @rate.setter
    def rate(self, rate: int) -> None:
        self.set_output(rate, self._interpolation)

    @property
    def interpolation(self) -> str:
        """How the voices' samples are read: 'exact', 'linear' or 'smooth'. Setting it keeps the
        rate and puts the song back at its start (see set_output)."""
        return self._interpolation

    @interpolation.setter
    def interpolation(self, interpolation: str) -> None:
        self.set_output(self._rate, interpolation)

    @property
    def stereo(self) -> int:
        """Percent of the hard left/right split kept, from the next render on: 100 (the default)
        leaves it, 0 is mono."""
        return self._stereo

    @stereo.setter
    def stereo(self, percent: int) -> None:
        _check(self._handle.set_stereo(percent))
        self._stereo = percent

    @property
    def info(self) -> Info:
        """The module's facts."""
        code, facts = self._handle.info()
        _check(code)
        *numbers, wraps, samples, waveforms = facts
        return Info(*numbers, bool(wraps), tuple(Slot(*s) for s in samples),
                    tuple(Slot(*w) for w in waveforms))

    @property
    def status(self) -> Status:
        """Where the song is now."""
        code, status = self._handle.status()
        _check(code)
        return Status(*status)

    def length_ticks(self, passes: int = 1) -> int:
        """Ticks in ``passes`` passes of the song from its start (0 to 1000)."""
        code, ticks = self._handle.length_ticks(passes)
        _check(code)
        return ticks

    def length_frames(self, passes: int = 1) -> int:
        """Frames in ``passes`` passes at the output's rate."""
        return self.length_ticks(passes) * self._rate // TICKS_PER_SECOND

    def pattern(self, entry: int, voice: int) -> Pattern:
        """The pattern voice ``voice`` (0 to 3) plays at sequence entry ``entry``, its rows as
        the song reads them. With status.entry and status.row: the rows around the one playing."""
        code, (number, note_transpose, sound_transpose, rows) = self._handle.pattern(entry, voice)
        _check(code)
        return Pattern(number, note_transpose, sound_transpose, tuple(Row(*r) for r in rows))

    def _frames(self, frames, seconds) -> int:
        if (frames is None) == (seconds is None):
            raise TypeError("give frames or seconds, not both or neither")
        if seconds is not None:
            if not seconds >= 0:
                raise ValueError(f"seconds must be 0 or more, not {seconds}")
            return round(seconds * self._rate)
        frames = operator.index(frames)
        if frames < 0:
            raise ValueError(f"frames must be 0 or more, not {frames}")
        return frames
