"""One module per screen; each build() writes that screen's templates (see make_templates.py)."""
