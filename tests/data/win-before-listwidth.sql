-- A working file from before the winners list had its own width and font and before prize
-- classes had a font for their name.
CREATE TABLE w_bingo (id INTEGER PRIMARY KEY, title VARCHAR(50), subtitle VARCHAR(50), speed INTEGER,
  maskfrom INTEGER, maskto INTEGER, bkimg VARCHAR(250), music1 text(255), music2 text(255), movie VARCHAR(250),
  personlist VARCHAR(250), titlefont VARCHAR(255), subtitlefont VARCHAR(255), photosize INTEGER,
  photowidth INTEGER, photoheight INTEGER, Hidebtn INTEGER, Hidetitle INTEGER, HideClass INTEGER,
  HideClassName INTEGER, Hidebingolist INTEGER, rebingo INTEGER, runid INTEGER);
CREATE TABLE w_bingoclass (id INTEGER PRIMARY KEY AUTOINCREMENT, mid INTEGER, classid INTEGER,
  classname VARCHAR(50), Prize VARCHAR(50), Pic VARCHAR(250), MemoPrize VARCHAR(250), TotalNum INTEGER,
  ScreenNum INTEGER, Cols INTEGER, ClassFont VARCHAR(255), showpicname INTEGER);
CREATE TABLE w_run (id INTEGER PRIMARY KEY AUTOINCREMENT, bingoid INTEGER, btime VARCHAR(19),
  curclass INTEGER, curbingonum INTEGER);
CREATE TABLE w_rundetail (id INTEGER PRIMARY KEY AUTOINCREMENT, runid INTEGER, classid INTEGER,
  classname VARCHAR(50), bingoperson VARCHAR(255), personline INTEGER);
INSERT INTO w_bingo VALUES (1,'年会','',250,0,0,'','my.wav','ok.wav','','','','',0,0,0,0,0,0,0,0,0,-1);
INSERT INTO w_bingo VALUES (2,'','',180,0,0,'','bk.wav','ok.wav','','','','',0,0,0,0,0,0,0,0,0,-1);
INSERT INTO w_bingo VALUES (3,'','',180,0,0,'','bk.wav','ok.wav','','','','',0,0,0,0,0,0,0,0,0,-1);
INSERT INTO w_bingo VALUES (4,'','',180,0,0,'','bk.wav','ok.wav','','','','',0,0,0,0,0,0,0,0,0,-1);
INSERT INTO w_bingo VALUES (5,'','',180,0,0,'','bk.wav','ok.wav','','','','',0,0,0,0,0,0,0,0,0,-1);
INSERT INTO w_bingo VALUES (6,'','',180,0,0,'','bk.wav','ok.wav','','','','',0,0,0,0,0,0,0,0,0,-1);
INSERT INTO w_bingoclass (mid,classid,classname,Prize,Pic,MemoPrize,TotalNum,ScreenNum,Cols,ClassFont,showpicname)
  VALUES (1,0,'一等奖','电视','','',1,1,0,'',1);
INSERT INTO w_bingoclass (mid,classid,classname,Prize,Pic,MemoPrize,TotalNum,ScreenNum,Cols,ClassFont,showpicname)
  VALUES (1,1,'二等奖','手机','','',5,5,4,'',1);
INSERT INTO w_bingoclass (mid,classid,classname,Prize,Pic,MemoPrize,TotalNum,ScreenNum,Cols,ClassFont,showpicname)
  VALUES (2,0,'幸运奖','红包','','',30,10,4,'',0);
