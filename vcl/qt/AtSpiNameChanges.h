#pragma once

// A new caption (any accessible name) told to screen readers with the name itself.
//
// What it fixes: Qt's AT-SPI bridge before Qt 6.5 sends, as the value of an
// object:property-change:accessible-name event, a reference to the object (its bus name and
// path) where AT-SPI has the new name; Orca takes only a text there and says nothing. Measured on
// 2027-01-03 in Qt 6.4.2 (Debian 12) with Orca 43.1, the focused button through its two changes
// of caption: Orca spoke neither "Have a coffee!" nor the greeting (its debug log: "ERROR: Could
// not process object:property-change:accessible-name"), and a plain QPushButton (bench-plain)
// tells its new caption the same way. With this, Orca 43.1 says "Have a coffee!" and then the
// greeting, once each; in Qt 6.8.2 (Debian 13) Orca 48.1 says "Have a coffee! button." and the
// greeting with "button.", once each, with or without this. Mended upstream by qtbase
// commit c9758d76c73c ("Send string to Atspi DBus interface on name/description changed",
// Change-Id Iaaa50678e7223951e0f3af99c5e04aa7458e4d0d, July 2022), after Orca's report
// GNOME/orca#255; first released in Qt 6.5.0 (marked for 6.4 too, it did not reach 6.4.2, whose
// src/gui/accessible/linux/atspiadaptor.cpp has the old code).
//
// How: on Qt before 6.5 (the Qt the program runs on, not the one it was built with), an update
// handler takes each NameChanged event out of Qt's delivery and sends the signal as Qt 6.5 sends
// it, on the bridge's own connection to the accessibility bus, from the object's path, with the
// name Qt 6.5 reads (QAccessibleInterface::text(QAccessible::Name)). On later Qt it does nothing.
// The description (DescriptionChanged, mended by the same commit) is left as it is: the layer
// gives no control one.
//
// tests/e2e/test_screen_reader.py (CaptionChangeTest: each new caption told once, with the
// caption) and tests/e2e/test_orca.py (Orca speaks each caption once) hold it on both releases.
// PlainQtTest there fails, saying so, once a plain QPushButton tells its new caption on a Qt
// before 6.5 (a fix backported to Debian 12's Qt).
//
// To delete, once the program no longer supports Qt before 6.5 (Debian 12), or once PlainQtTest
// says so on every Qt before 6.5 it supports: remove this file, AtSpiNameChanges.cpp, their lines
// in vcl/qt/CMakeLists.txt, the call to MakeNameChangesCarryTheName in vcl/qt/Application.cpp
// with its include, the words on it at the top of vcl/qt/StdCtrls.cpp and in docs/building.md
// ("Screen readers on Linux"), and test_plain_qt_tells_the_new_caption_from_qt_6_5 in
// tests/e2e/test_screen_reader.py; CaptionChangeTest and test_orca.py then hold plain Qt to it.

namespace vcl::qt {

// Call once the application exists, before its first window shows.
void MakeNameChangesCarryTheName();

} // namespace vcl::qt
