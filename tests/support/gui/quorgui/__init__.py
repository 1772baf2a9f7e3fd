"""GUI test harness: real Windows programs under Wine on an Xvfb of their own, found by
accessible name through MSAA, driven with real X input, checked by screenshot pixels.
See tests/support/gui/README.md."""

from .app import App
from .element import *  # noqa: F401,F403  roles and states
from .element import Element, ElementGone
from .probe import ProbeError
from .screen import Screenshot
from .session import BACKDROP_COLOR, GuiSession
from .testing import GuiTestCase, main
from .waiting import WaitTimeout, wait_until
from .wine import WineError
from .xserver import XServerError
