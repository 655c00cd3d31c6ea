  // ---------------------------------------------------------------------------------------------
  // Colour values.

  var colorNames = {
    aliceblue: [240, 248, 255], antiquewhite: [250, 235, 215], azure: [240, 255, 255], beige: [245, 245, 220],
    black: [0, 0, 0], blue: [0, 0, 255], brown: [165, 42, 42], cyan: [0, 255, 255], darkgray: [169, 169, 169],
    darkgrey: [169, 169, 169], gainsboro: [220, 220, 220], gray: [128, 128, 128], green: [0, 128, 0],
    grey: [128, 128, 128], lightgray: [211, 211, 211], lightgrey: [211, 211, 211], lime: [0, 255, 0],
    magenta: [255, 0, 255], orange: [255, 165, 0], pink: [255, 192, 203], purple: [128, 0, 128], red: [255, 0, 0],
    silver: [192, 192, 192], white: [255, 255, 255], whitesmoke: [245, 245, 245], yellow: [255, 255, 0]
  };
  var colorNameList = Object.keys(colorNames).sort(function (a, b) { return b.length - a.length; });

  var NUM = '[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:e[+-]?\\d+)?';
  var rgbCommaPattern = new RegExp('rgba?\\(\\s*(' + NUM + '%?)\\s*,\\s*(' + NUM + '%?)\\s*,\\s*(' + NUM + '%?)\\s*(?:,\\s*(' + NUM + '%?)\\s*)?\\)?', 'i');
  var rgbSpacePattern = new RegExp('rgba?\\(\\s*(' + NUM + '%?)\\s+(' + NUM + '%?)\\s+(' + NUM + '%?)\\s*(?:\\/\\s*(' + NUM + '%?)\\s*)?\\)', 'i');
  var hslCommaPattern = new RegExp('hsla?\\(\\s*(' + NUM + ')(?:deg)?\\s*,\\s*(' + NUM + ')%\\s*,\\s*(' + NUM + ')%\\s*(?:,\\s*(' + NUM + '%?)\\s*)?\\)', 'i');
  var hslSpacePattern = new RegExp('hsla?\\(\\s*(' + NUM + ')(?:deg)?\\s+(' + NUM + ')%\\s+(' + NUM + ')%\\s*(?:\\/\\s*(' + NUM + '%?)\\s*)?\\)', 'i');
  var hexPattern = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;

  var clamp = function (value, low, high) {
    return Math.min(high, Math.max(low, value));
  };

  var readChannel = function (text) {
    var value = parseFloat(text);
    if (text.charAt(text.length - 1) === '%') {
      value = 255 * value / 100;
    }
    return clamp(value, 0, 255);
  };

  var readAlpha = function (text) {
    if (text === undefined || text === null || text === '') {
      return 1;
    }
    var value = parseFloat(text);
    if (text.charAt(text.length - 1) === '%') {
      value = value / 100;
    }
    return clamp(value, 0, 1);
  };

  var hslToColor = function (hue, saturation, lightness, alpha) {
    var h = ((hue % 360) + 360) % 360 / 360;
    var s = clamp(saturation / 100, 0, 1);
    var l = clamp(lightness / 100, 0, 1);
    var channel = function (t) {
      var q = l < 0.5 ? l * (1 + s) : l + s - l * s;
      var p = 2 * l - q;
      t = t < 0 ? t + 1 : (t > 1 ? t - 1 : t);
      if (t < 1 / 6) return p + (q - p) * 6 * t;
      if (t < 1 / 2) return q;
      if (t < 2 / 3) return p + (q - p) * (2 / 3 - t) * 6;
      return p;
    };
    return {
      r: Math.round(channel(h + 1 / 3) * 255), g: Math.round(channel(h) * 255),
      b: Math.round(channel(h - 1 / 3) * 255), a: alpha
    };
  };

  var measureElement = null;
  var normalising = false;

  // Lets the browser read a colour notation that the engine does not know itself.
  var browserColor = function (text) {
    if (normalising) {
      return null;
    }
    if (!measureElement) {
      measureElement = document.createElement('span');
      measureElement.setAttribute('data-qzo-internal', 'true');
      measureElement.style.cssText = 'position:absolute;left:-99999px;top:-99999px;width:0;height:0;overflow:hidden';
    }
    measureElement.style.color = '';
    measureElement.style.color = text;
    if (measureElement.style.color === '') {
      return null;
    }
    if (!measureElement.isConnected && document.documentElement) {
      document.documentElement.appendChild(measureElement);
    }
    var computed = window.getComputedStyle(measureElement).color;
    measureElement.style.color = '';
    if (!computed || computed === text) {
      return null;
    }
    normalising = true;
    try {
      return parseColorText(computed);
    } finally {
      normalising = false;
    }
  };

  var parseColorText = function (input) {
    var text = String(input).trim();
    if (text === '' || text.toLowerCase() === 'transparent') {
      return { r: 0, g: 0, b: 0, a: 0 };
    }
    var match = rgbCommaPattern.exec(text) || rgbSpacePattern.exec(text);
    if (match) {
      return { r: readChannel(match[1]), g: readChannel(match[2]), b: readChannel(match[3]), a: readAlpha(match[4]) };
    }
    match = hslCommaPattern.exec(text) || hslSpacePattern.exec(text);
    if (match) {
      return hslToColor(parseFloat(match[1]), parseFloat(match[2]), parseFloat(match[3]), readAlpha(match[4]));
    }
    match = hexPattern.exec(text);
    if (match) {
      var digits = match[1];
      if (digits.length <= 4) {
        digits = digits.split('').map(function (digit) { return digit + digit; }).join('');
      }
      var pair = function (index) { return parseInt(digits.substr(index * 2, 2), 16); };
      return { r: pair(0), g: pair(1), b: pair(2), a: digits.length === 8 ? pair(3) / 255 : 1 };
    }
    var read = browserColor(text);
    if (read) {
      return read;
    }
    var named = colorNames[text.toLowerCase()];
    return named ? { r: named[0], g: named[1], b: named[2], a: 1 } : null;
  };

  var colorCache = new Map();

  // Reads a CSS colour text: {r, g, b, a}, or null when it is no colour.
  Q.__qzoParseCssColor = function (input) {
    if (input === undefined || input === null) {
      return null;
    }
    var key = String(input);
    if (colorCache.has(key)) {
      return colorCache.get(key);
    }
    var color = parseColorText(key);
    if (colorCache.size > 4000) {
      colorCache.clear();
    }
    colorCache.set(key, color);
    return color;
  };
  var parseColor = Q.__qzoParseCssColor;

  var isTransparent = function (color) {
    return !color || color.a <= 0.05;
  };

  var toHsl = function (color) {
    var r = color.r / 255, g = color.g / 255, b = color.b / 255;
    var max = Math.max(r, g, b), min = Math.min(r, g, b);
    var l = (max + min) / 2;
    var d = max - min;
    var h = 0, s = 0;
    if (d > 0) {
      s = d / (1 - Math.abs(2 * l - 1));
      if (max === r) h = ((g - b) / d) % 6;
      else if (max === g) h = (b - r) / d + 2;
      else h = (r - g) / d + 4;
      h = (h * 60 + 360) % 360;
    }
    return { h: h, s: clamp(s, 0, 1), l: l };
  };

  var relativeLuminance = function (color) {
    var channel = function (value) {
      var c = value / 255;
      return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.r) + 0.7152 * channel(color.g) + 0.0722 * channel(color.b);
  };

  var contrastRatio = function (a, b) {
    if (isTransparent(a) || isTransparent(b)) {
      return 21;
    }
    var la = relativeLuminance(a), lb = relativeLuminance(b);
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
  };

  var hasPaintedBackground = function (snapshot) {
    if (!isTransparent(parseColor(snapshot.get('background-color')))) {
      return true;
    }
    var image = snapshot.get('background-image');
    return image !== '' && image !== 'none';
  };

