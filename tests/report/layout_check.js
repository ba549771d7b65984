// SPDX-License-Identifier: GPL-3.0-or-later
// Added to a copy of the HTML export by browser_test.sh: asks the browser how it laid the
// page out and writes what is wrong into a <pre id="checks"> for the dumped DOM.
(function () {
  var faults = [];
  // Captions on one line.
  document.querySelectorAll("caption").forEach(function (c) {
    var s = getComputedStyle(c);
    var line = parseFloat(s.lineHeight) || parseFloat(s.fontSize) * 1.25;
    var height = c.getBoundingClientRect().height - parseFloat(s.paddingTop) -
                 parseFloat(s.paddingBottom);
    if (height > line * 1.5) faults.push("caption on more than one line: " + c.textContent);
  });
  // Words left-aligned, numbers right-aligned.
  document.querySelectorAll("td").forEach(function (td) {
    var t = td.textContent, align = getComputedStyle(td).textAlign;
    if (!t) return;
    var words = /[A-Za-z]/.test(t);
    if (words && align != "left") faults.push("words not left-aligned: " + t);
    if (!words && align != "right") faults.push("number not right-aligned: " + t);
  });
  // The charts' lettering ends in a generic family the browser always has.
  document.querySelectorAll("svg text").forEach(function (e) {
    var f = getComputedStyle(e).fontFamily.trim();
    if (!/sans-serif$/.test(f)) faults.push("chart lettering without a generic family: " + f);
  });
  var p = document.createElement("pre");
  p.id = "checks";
  p.textContent = "CHECKS[" + faults.slice(0, 12).join(" | ") + "]";
  document.body.appendChild(p);
})();
