-- Admin database LVAdmin.mdb as installed, before the update utility has
-- run. It belongs to the other programs of the suite. Only the tables
-- that an update step extends are laid out here, with their key columns.
-- The update creates FileManager itself.

-- Returns filed per assessee and year. The update appends the submission,
-- ITR-V, lock and billing columns.
CREATE TABLE ReturnFile (
    AssesseeNo INTEGER,
    AY VARCHAR(10) COLLATE NOCASE
);

-- Particulars of the auditor. The update appends the firm registration
-- number, address, e-filing login and date of birth columns.
CREATE TABLE AuditorInfo (
    AuditorID INTEGER PRIMARY KEY AUTOINCREMENT,
    AuditorName VARCHAR(250) COLLATE NOCASE
);
