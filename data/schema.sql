-- The store at its current schema. Text widths are documentation for SQLite; the editors
-- limit names and titles to 50 characters and paths and descriptions to 250.

CREATE TABLE w_bingo (
  id INTEGER PRIMARY KEY,
  title VARCHAR(50),
  subtitle VARCHAR(50),
  speed INTEGER,
  maskfrom INTEGER,
  maskto INTEGER,
  bkimg VARCHAR(250),
  music1 text(255),
  music2 text(255),
  movie VARCHAR(250),
  personlist VARCHAR(250),
  titlefont VARCHAR(255),
  subtitlefont VARCHAR(255),
  listFont text(255),
  listwidth INTEGER,
  photosize INTEGER,
  photowidth INTEGER,
  photoheight INTEGER,
  Hidebtn INTEGER,
  Hidetitle INTEGER,
  HideClass INTEGER,
  HideClassName INTEGER,
  Hidebingolist INTEGER,
  rebingo INTEGER,
  runid INTEGER
);

CREATE TABLE w_bingoclass (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  mid INTEGER,
  classid INTEGER,
  classname VARCHAR(50),
  Prize VARCHAR(50),
  Pic VARCHAR(250),
  MemoPrize VARCHAR(250),
  TotalNum INTEGER,
  ScreenNum INTEGER,
  Cols INTEGER,
  ClassFont VARCHAR(255),
  ClassNamefont text(255),
  showpicname INTEGER
);

CREATE TABLE w_run (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  bingoid INTEGER,
  btime VARCHAR(19),
  curclass INTEGER,
  curbingonum INTEGER
);

CREATE TABLE w_rundetail (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  runid INTEGER,
  classid INTEGER,
  classname VARCHAR(50),
  bingoperson VARCHAR(255),
  personline INTEGER,
  absent INTEGER DEFAULT 0
);

CREATE INDEX w_rundetail_runid ON w_rundetail(runid);
CREATE INDEX w_run_bingoid ON w_run(bingoid);
CREATE INDEX w_bingoclass_mid ON w_bingoclass(mid);
