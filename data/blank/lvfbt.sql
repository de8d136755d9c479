-- Fringe-benefit-tax database LVFBT.mdb. No program of this system reads or
-- changes it. The update utility only opens and closes it, so it holds one
-- small table that makes it a real database file.
CREATE TABLE FBTAssessee (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);
