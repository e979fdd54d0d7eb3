<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>dravik::ErrorBoundary</name>
    <message>
        <source>Unknown error</source>
        <extracomment>Shown in the error box, which ends a text closing on a letter or ideograph with &quot;.&quot;.</extracomment>
        <translation>未知的錯誤</translation>
    </message>
</context>
<context>
    <name>dravik::ServerWaitGate</name>
    <message>
        <source>Connecting to the database server…</source>
        <translation>正在連線到資料庫伺服器…</translation>
    </message>
    <message>
        <source>Waiting for the database server…</source>
        <translation>正在等候資料庫伺服器回應…</translation>
    </message>
</context>
<context>
    <name>dravik::SkinWaitNotice</name>
    <message>
        <source>Give up</source>
        <translation>放棄</translation>
    </message>
</context>
<context>
    <name>dravik::TDataSetProvider</name>
    <message>
        <source>The connection to the server was lost while saving; whether the row was saved is not known.</source>
        <extracomment>Shown in the error box, which ends a text closing on a letter or ideograph with &quot;.&quot;.</extracomment>
        <translation>儲存時與伺服器的連線中斷，無法確定這筆資料是否已經儲存</translation>
    </message>
</context>
<context>
    <name>dravik::TFormDravik</name>
    <message>
        <source>The connection to the server was lost; the row was saved.</source>
        <translation>與伺服器的連線曾經中斷，這筆資料已經儲存。</translation>
    </message>
</context>
<context>
    <name>dravik::TSQLConnection</name>
    <message>
        <source>The database server did not answer; the action was given up.</source>
        <extracomment>Shown in the error box, which ends a text closing on a letter or ideograph with &quot;.&quot;.</extracomment>
        <translation>資料庫伺服器沒有回應，已放棄這項動作</translation>
    </message>
</context>
<context>
    <name>dravik::TbsBusinessSkinForm</name>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Roll down</source>
        <translation>展開</translation>
    </message>
    <message>
        <source>Roll up</source>
        <translation>捲起</translation>
    </message>
    <message>
        <source>System menu</source>
        <translation>系統功能表</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
</TS>
