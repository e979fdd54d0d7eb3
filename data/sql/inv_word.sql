-- The invoice track table: one row per year, month and track. Every column
-- is fixed-length text in the database's default character set (NONE) and
-- nullable, because rows entered by the maintenance window fill in only YY,
-- MM and INV_WORD.
CREATE TABLE INV_WORD (
  YY       CHAR(4),
  MM       CHAR(2),
  INV_WORD CHAR(2),
  USE_KEY  CHAR(2),
  INV_USE  CHAR(10),
  INV_NOE  CHAR(10)
);

-- The window reads the table in this order.
CREATE INDEX INV_WORD_YY_MM_USE_KEY ON INV_WORD (YY, MM, USE_KEY);
-- Each track stands once in its period. Saving a row first looks for the
-- same track in the same period, and the index refuses the second of two
-- rows saved at the same moment. The index takes a null for equal to a null
-- but not to a blank value, and admits rows whose three columns are all null
-- any number of times: those cases only the look catches.
CREATE UNIQUE INDEX INV_WORD_YY_MM_INV_WORD ON INV_WORD (YY, MM, INV_WORD);

COMMIT;
