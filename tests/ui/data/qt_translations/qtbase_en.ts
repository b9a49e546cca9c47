<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A stand-in for Qt's own English catalogue, with texts the tests can tell
     from Qt's built-in ones: the dialogs' buttons take their texts from it. -->
<TS version="2.1" language="en_GB">
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel (Qt catalogue)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Open (Qt catalogue)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open (Qt catalogue)</translation>
    </message>
</context>
</TS>
