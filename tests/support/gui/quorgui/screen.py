"""Screenshots of the X screen as Pillow images (one GetImage request of the root window)."""

from PIL import ImageGrab


def grab_screen(env, rect=None):
    """The root window's pixels now, or those of `rect` (x, y, width, height)."""
    # One request of the root's pixels. xwd, even with -screen, walks the windows when
    # the screen has more than one visual (Wine's layered windows bring a 32-bit one) and
    # fails when one of them goes away meanwhile.
    image = ImageGrab.grab(xdisplay=env["DISPLAY"])
    if rect is not None:
        x, y, w, h = rect
        image = image.crop((x, y, x + w, y + h))
    return Screenshot(image, (rect[0], rect[1]) if rect else (0, 0))


class Screenshot:
    """A picture of the screen; pixel() takes screen coordinates, also for a cropped part."""

    def __init__(self, image, origin=(0, 0)):
        self.image = image
        self.origin = origin

    def pixel(self, x, y):
        """(r, g, b) at screen point x, y."""
        return self.image.getpixel((x - self.origin[0], y - self.origin[1]))

    def region(self, rect):
        """The part (x, y, width, height) of the screen, as a Screenshot."""
        x, y, w, h = rect
        ox, oy = self.origin
        return Screenshot(self.image.crop((x - ox, y - oy, x - ox + w, y - oy + h)), (x, y))

    def colors(self, rect=None):
        """{(r, g, b): pixel count} of the whole picture or of `rect`."""
        image = self.region(rect).image if rect else self.image
        return {color: count for count, color in image.getcolors(image.width * image.height)}

    def dominant_color(self, rect=None):
        counts = self.colors(rect)
        return max(counts, key=counts.get)

    def save(self, path):
        self.image.save(path)
        return path
