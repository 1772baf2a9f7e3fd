"""Screenshots of the X screen as Pillow images (xwd -root, read here: no conversion process)."""

import struct
import subprocess

from PIL import Image

_XWD_FIELDS = ("header_size file_version pixmap_format pixmap_depth pixmap_width pixmap_height xoffset "
               "byte_order bitmap_unit bitmap_bit_order bitmap_pad bits_per_pixel bytes_per_line visual_class "
               "red_mask green_mask blue_mask bits_per_rgb colormap_entries ncolors").split()


def parse_xwd(data):
    """An RGB image from a 24/32-bit TrueColor XWD dump."""
    header = dict(zip(_XWD_FIELDS, struct.unpack(">20I", data[:80])))
    size = (header["pixmap_width"], header["pixmap_height"])
    # Rows hold three or four bytes a pixel, depending on how xwd took the picture.
    pixel_bytes = header["bits_per_pixel"] // 8
    if pixel_bytes not in (3, 4) or header["red_mask"] != 0xFF0000 or header["blue_mask"] != 0xFF:
        raise ValueError(f"unexpected screen format: {header}")
    offset = header["header_size"] + header["ncolors"] * 12
    little = header["byte_order"] == 0
    raw_mode = ("BGRX" if little else "XRGB") if pixel_bytes == 4 else ("BGR" if little else "RGB")
    return Image.frombuffer("RGB", size, data[offset:offset + header["bytes_per_line"] * size[1]], "raw",
                            raw_mode, header["bytes_per_line"], 1)


def grab_screen(env, rect=None):
    """The root window's pixels now, or those of `rect` (x, y, width, height)."""
    # -screen takes the root's pixels in one request. Without it xwd composes the picture
    # window by window, and fails when a window goes away while it walks them.
    data = subprocess.run(["xwd", "-root", "-screen", "-silent"], env=env, capture_output=True, check=True,
                          timeout=30).stdout
    image = parse_xwd(data)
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
